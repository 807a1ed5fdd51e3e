#include "driver/SearchDriver.h"

#include "codepage/CodePage.h"
#include "text/DataList.h"
#include "text/ToolBox.h"

#include <algorithm>

namespace sd {

// Editor offsets are 0-based, the routines' positions 1-based: offset o is
// position o + 1, and a result r is offset r - 1 (0, not found, becomes -1).

namespace {

// A picked search string is at most this many bytes.
constexpr size_t PickLimit = 64;
// Bytes that a character may run on past its first: UTF-8's longest
// sequence is four.
constexpr size_t PickLookahead = 3;

// Bytes that end a picked search string: white space and the ASCII signs
// except "@", "_", "`" and "~".
constexpr bool IsFindTextDelimiter(unsigned char b) {
    return b == 0x09 || b == 0x0A || b == 0x0D || (b >= 0x20 && b <= 0x2F) || (b >= 0x3A && b <= 0x3F) ||
           (b >= 0x5B && b <= 0x5E) || (b >= 0x7B && b <= 0x7D);
}

// Shows the editor busy for the lifetime of the guard.
class TBusyGuard {
public:
    TBusyGuard(TSearchEditor& editor, size_t bytes) : FEditor(editor) { FEditor.BeginBusy(bytes); }
    ~TBusyGuard() { FEditor.EndBusy(); }
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
    TSearchEditor& FEditor;
};

} // namespace

struct TReplaceAllSteps::TState {
    TState(const std::string& text, const TMatcher& matcher)
        : Text(text), Matcher(matcher), Walk(matcher.Walk(text)) {}

    const std::string& Text;
    const TMatcher& Matcher;
    std::unique_ptr<TMatchWalk> Walk;
    std::string Result;
    std::vector<TReplaced> Hits;
    size_t Copied = 0; // bytes of text already in Result or replaced
    int32_t From = 0;  // offset where the next search begins
    TMatch Kept;       // a match found past the last step's end
    size_t Passed = 0;
    bool Done = false;
};

TReplaceAllSteps::TReplaceAllSteps(const std::string& text, const TMatcher& matcher)
    : F(std::make_unique<TState>(text, matcher)) {}

TReplaceAllSteps::~TReplaceAllSteps() = default;

bool TReplaceAllSteps::StepTo(size_t until) {
    TState& s = *F;
    while (!s.Done) {
        // Each search goes on from the last match: the text is read once.
        const TMatch match = s.Kept.Found() ? s.Kept : s.Walk->Next(s.From);
        s.Kept = {};
        if (!match.Found()) {
            if (!s.Hits.empty())
                s.Result.append(s.Text, s.Copied);
            s.Passed = s.Text.size();
            s.Done = true;
            break;
        }
        const auto offset = static_cast<size_t>(match.Offset);
        if (offset >= until) {
            s.Kept = match;
            s.Passed = std::max(s.Passed, until);
            return false;
        }
        s.Passed = offset;
        if (s.Hits.empty())
            s.Result.reserve(s.Text.size());
        s.Result.append(s.Text, s.Copied, offset - s.Copied);
        const auto newOffset = static_cast<int32_t>(s.Result.size());
        s.Matcher.AppendReplacement(s.Result, s.Text, match);
        s.Hits.push_back({match, {newOffset, static_cast<int32_t>(s.Result.size()) - newOffset}});
        s.Copied = static_cast<size_t>(match.End());
        // Never overlapping; an empty match lets the next begin one byte on.
        s.From = std::max(match.End(), match.Offset + 1);
    }
    return true;
}

size_t TReplaceAllSteps::Passed() const {
    return F->Passed;
}

int32_t TReplaceAllSteps::Count() const {
    return static_cast<int32_t>(F->Hits.size());
}

const std::vector<TReplaced>& TReplaceAllSteps::Hits() const {
    return F->Hits;
}

std::string& TReplaceAllSteps::Result() {
    return F->Result;
}

namespace {

// The text with the matches replaced goes to result, which is left as it is
// when there is none; returns their number.
int32_t ReplaceAllInto(std::string& result, const std::string& text, const TMatcher& matcher) {
    TReplaceAllSteps steps(text, matcher);
    steps.StepTo(text.size());
    if (steps.Count() > 0)
        result = std::move(steps.Result());
    return steps.Count();
}

TSearchFlags FlagsOf(bool matchCase) {
    return TSearchFlags().With(TSearchFlag::MatchCase, matchCase);
}

} // namespace

int32_t ReplaceAllAtCharacterStarts(std::string& text, const std::string& pattern,
                                    const std::string& replacement, bool MatchCase) {
    std::string result;
    const int32_t count =
        ReplaceAllInto(result, text, TLiteralMatcher(pattern, FlagsOf(MatchCase), replacement));
    if (count > 0)
        text = std::move(result);
    return count;
}

TSearchDriver::TSearchDriver(TSearchEditor& editor) : FEditor(editor) {}

void TSearchDriver::SearchText(bool Direction, bool MatchCase) {
    SearchText(Direction, TLiteralMatcher(FSearchString, FlagsOf(MatchCase)));
}

void TSearchDriver::SearchText(bool Direction, const TMatcher& matcher) {
    DoSearchStart();
    if (FSearchString.empty() || matcher.Empty())
        return;
    // A search that found nothing is not run again the same way.
    if (FFoundPos == -1 && FLastDirection == Direction)
        return;
    FLastDirection = Direction;
    int32_t p = FEditor.SelStart();
    // With a match selected, go on one byte after its start (down) or
    // before it (up), so that overlapping occurrences are found one after
    // another.
    if (FEditor.SelLength() != 0)
        p += Direction ? 1 : -1;
    const TMatch match = Direction ? matcher.Next(FEditor.Text(), p) : matcher.Previous(FEditor.Text(), p);
    FFoundPos = match.Offset;
    if (match.Found()) {
        FEditor.SetSelStart(match.Offset);
        FEditor.SetSelLength(match.Length);
        FEditor.ScrollCaret();
    } else {
        FEditor.SetSelLength(0);
    }
    ShowSearchResult();
}

void TSearchDriver::ShowSearchResult() {
    const int32_t start = FEditor.SelStart();
    const int32_t line = FEditor.LineFromChar(-1);
    const int32_t lineStart = FEditor.LineIndex(line);
    if (FFoundPos == -1)
        DoNotFound();
    else
        DoFound(line + 1, start - lineStart + 1);
}

void TSearchDriver::PickFindText() {
    // The bytes from which the word is taken, with enough past the limit to
    // tell a character that the limit cuts.
    std::string word;
    if (FEditor.SelLength() != 0) {
        word = FEditor.SelText().substr(0, PickLimit + PickLookahead);
    } else {
        const std::string& text = FEditor.Text();
        const size_t start = static_cast<size_t>(FEditor.SelStart());
        if (start < text.size())
            word = text.substr(start, PickLimit + PickLookahead);
    }
    const auto limit = word.begin() + static_cast<ptrdiff_t>(std::min(word.size(), PickLimit));
    const auto end = std::find_if(word.begin(), limit,
                                  [](char c) { return IsFindTextDelimiter(static_cast<unsigned char>(c)); });
    auto n = static_cast<int32_t>(end - word.begin());
    // Leave out a character that the limit or a delimiter byte cut in two.
    // In code page 932 that is the first half of a pair, whose second byte
    // may be a delimiter. In UTF-8 a delimiter, being ASCII, is never inside
    // a character; the limit may cut a sequence after any of its bytes.
    if (SystemCodePage() == TCodePage::Utf8) {
        while (n >= 1 && ByteType(word, n) == TMbcsByteType::mbTrailByte)
            --n;
    } else if (n >= 1 && ByteType(word, n - 1) == TMbcsByteType::mbLeadByte) {
        --n;
    }
    if (n > 0)
        FSearchString = word.substr(0, static_cast<size_t>(n));
    DoPickFindText();
}

bool TSearchDriver::ReplaceSelected(const std::string& pattern, const std::string& replacement,
                                    bool MatchCase) {
    return ReplaceSelected(TLiteralMatcher(pattern, FlagsOf(MatchCase), replacement));
}

bool TSearchDriver::ReplaceSelected(const TMatcher& matcher) {
    const int32_t start = FEditor.SelStart();
    FEditor.ScrollCaret();
    const TMatch match = matcher.At(FEditor.Text(), start);
    if (!match.Found())
        return false;
    std::string replacement;
    matcher.AppendReplacement(replacement, FEditor.Text(), match);
    // Select exactly the occurrence, whatever was selected before.
    FEditor.SetSelLength(0);
    FEditor.SetSelLength(match.Length);
    FEditor.SetSelText(replacement);
    return true;
}

int32_t TSearchDriver::ReplaceAllText(const std::string& pattern, const std::string& replacement,
                                      bool MatchCase) {
    return ReplaceAllText(TLiteralMatcher(pattern, FlagsOf(MatchCase), replacement));
}

int32_t TSearchDriver::ReplaceAllText(const TMatcher& matcher) {
    // The copy and the replacing take long on a large text: the editor shows
    // it is busy from here until it holds the new text.
    const TBusyGuard busy(FEditor, static_cast<size_t>(FEditor.TextLength()));
    int32_t start = FEditor.SelStart();
    // Read in place: a large text is copied once, into the new text.
    std::string text;
    const int32_t count = ReplaceAllInto(text, FEditor.Text(), matcher);
    // One assignment, so that one undo brings the whole text back.
    if (count > 0)
        FEditor.SetText(text);
    start = std::min(start, FEditor.TextLength());
    FEditor.SetSelStart(start);
    FEditor.ScrollCaret();
    return count;
}

void TSearchDriver::SetRestartPoint() {
    FFoundPos = FEditor.SelStart();
    FEditor.SetSelLength(0);
}

void TSearchDriver::DoSearchStart() {
    if (OnSearchStart)
        OnSearchStart();
}

void TSearchDriver::DoFound(int32_t line, int32_t column) {
    if (OnFound)
        OnFound(line, column);
}

void TSearchDriver::DoNotFound() {
    if (OnNotFound)
        OnNotFound();
}

void TSearchDriver::DoPickFindText() {
    if (OnPickFindText)
        OnPickFindText(FSearchString);
}

} // namespace sd

#include "editor/SearchDriver.h"

#include "codepage/CodePage.h"
#include "text/DataList.h"
#include "text/DataList_p.h"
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

int32_t Length(const std::string& s) {
    return static_cast<int32_t>(s.size());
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
    TState(const std::string& text, std::string pattern, std::string replacement, bool matchCase)
        : Text(text), Pattern(std::move(pattern)), Replacement(std::move(replacement)), MatchCase(matchCase),
          Starts(text) {}

    const std::string& Text;
    const std::string Pattern;
    const std::string Replacement;
    const bool MatchCase;
    // Hits are passed over by the pairing by which StrByteKind tells a
    // second byte, walked once through the text.
    TCharacterStarts<TStrByteKindRule> Starts;
    std::string Result;
    std::vector<int32_t> Hits;
    size_t Copied = 0;    // bytes of text already in Result or replaced
    int32_t From = 1;     // position where the next search begins
    int32_t NextHit = -1; // a hit found past the last step's end; -1: none kept
    size_t Passed = 0;
    bool Done = false;
};

TReplaceAllSteps::TReplaceAllSteps(const std::string& text, std::string pattern, std::string replacement,
                                   bool MatchCase)
    : F(std::make_unique<TState>(text, std::move(pattern), std::move(replacement), MatchCase)) {}

TReplaceAllSteps::~TReplaceAllSteps() = default;

bool TReplaceAllSteps::StepTo(size_t until) {
    TState& s = *F;
    while (!s.Done) {
        // Each search goes on from the last hit: the text is read once.
        const int32_t hit =
            s.NextHit >= 0 ? s.NextHit : StrSearchFrom(s.Pattern, s.Text, s.From, s.MatchCase);
        s.NextHit = -1;
        if (hit == 0) {
            if (!s.Hits.empty())
                s.Result.append(s.Text, s.Copied);
            s.Passed = s.Text.size();
            s.Done = true;
            break;
        }
        const auto offset = static_cast<size_t>(hit - 1);
        if (offset >= until) {
            s.NextHit = hit;
            s.Passed = std::max(s.Passed, until);
            return false;
        }
        s.Passed = offset;
        if (!s.Starts.IsStart(offset)) {
            s.From = hit + 1;
            continue;
        }
        if (s.Hits.empty())
            s.Result.reserve(s.Text.size());
        s.Result.append(s.Text, s.Copied, offset - s.Copied);
        s.Result.append(s.Replacement);
        s.Copied = offset + s.Pattern.size();
        s.From = static_cast<int32_t>(s.Copied) + 1;
        s.Hits.push_back(static_cast<int32_t>(offset));
    }
    return true;
}

size_t TReplaceAllSteps::Passed() const {
    return F->Passed;
}

int32_t TReplaceAllSteps::Count() const {
    return static_cast<int32_t>(F->Hits.size());
}

const std::vector<int32_t>& TReplaceAllSteps::Hits() const {
    return F->Hits;
}

std::string& TReplaceAllSteps::Result() {
    return F->Result;
}

namespace {

// The text with the occurrences replaced goes to result, which is left as
// it is when there is none; returns their number.
int32_t ReplaceAtCharacterStartsInto(std::string& result, const std::string& text, const std::string& pattern,
                                     const std::string& replacement, bool MatchCase) {
    TReplaceAllSteps steps(text, pattern, replacement, MatchCase);
    steps.StepTo(text.size());
    if (steps.Count() > 0)
        result = std::move(steps.Result());
    return steps.Count();
}

} // namespace

int32_t ReplaceAllAtCharacterStarts(std::string& text, const std::string& pattern,
                                    const std::string& replacement, bool MatchCase) {
    std::string result;
    const int32_t count = ReplaceAtCharacterStartsInto(result, text, pattern, replacement, MatchCase);
    if (count > 0)
        text = std::move(result);
    return count;
}

TSearchDriver::TSearchDriver(TSearchEditor& editor) : FEditor(editor) {}

void TSearchDriver::SearchText(bool Direction, bool MatchCase) {
    DoSearchStart();
    if (FSearchString.empty())
        return;
    // A search that found nothing is not run again the same way.
    if (FFoundPos == -1 && FLastDirection == Direction)
        return;
    FLastDirection = Direction;
    int32_t p = FEditor.SelStart();
    if (Direction) {
        // With a match selected, go on one byte after its start, so that
        // overlapping occurrences are found one after another.
        if (FEditor.SelLength() != 0)
            ++p;
        for (;;) {
            FFoundPos = StrSearchFrom(FSearchString, FEditor.Text(), p + 1, MatchCase) - 1;
            // A hit on the second byte of a double-byte character is no match.
            if (FFoundPos == -1 || StrByteKind(FEditor.Text(), FFoundPos + 1) != TrailByte)
                break;
            p = FFoundPos + 1;
        }
    } else {
        if (FEditor.SelLength() != 0)
            --p;
        // The last place an occurrence can begin; below 0 nothing fits.
        p = std::min(p, FEditor.TextLength() - Length(FSearchString));
        for (;;) {
            FFoundPos = StrSearchBackFrom(FSearchString, FEditor.Text(), p + 1, MatchCase) - 1;
            if (FFoundPos == -1 || StrByteKind(FEditor.Text(), FFoundPos + 1) != TrailByte)
                break;
            p = FFoundPos - 1;
        }
    }
    if (FFoundPos != -1) {
        FEditor.SetSelStart(FFoundPos);
        FEditor.SetSelLength(Length(FSearchString));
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
    const int32_t start = FEditor.SelStart();
    FEditor.ScrollCaret();
    // Whether the first occurrence from the selection start begins right
    // there depends only on the pattern's length of bytes from there: the
    // search looks at those, not at the rest of a large text.
    const std::string atStart = FEditor.Text().substr(static_cast<size_t>(start), pattern.size());
    if (StrSearchFrom(pattern, atStart, 1, MatchCase) != 1)
        return false;
    // Select exactly the occurrence, whatever was selected before.
    FEditor.SetSelLength(0);
    FEditor.SetSelLength(Length(pattern));
    FEditor.SetSelText(replacement);
    return true;
}

int32_t TSearchDriver::ReplaceAllText(const std::string& pattern, const std::string& replacement,
                                      bool MatchCase) {
    // The copy and the replacing take long on a large text: the editor shows
    // it is busy from here until it holds the new text.
    const TBusyGuard busy(FEditor, static_cast<size_t>(FEditor.TextLength()));
    int32_t start = FEditor.SelStart();
    // Read in place: a large text is copied once, into the new text.
    std::string text;
    const int32_t count = ReplaceAtCharacterStartsInto(text, FEditor.Text(), pattern, replacement, MatchCase);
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

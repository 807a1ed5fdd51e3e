// Every search of the binding takes its matches from the matcher: a kind
// whose matches are longer than the pattern, each of its own length and
// replaced by a text that depends on it, runs through find, the count, the
// marks of highlight all, the short and the long replace-all as the literal
// kind does.
#include "editor/EditorSearch.h"

#include "codepage/CodePage_p.h"
#include "editor/DialogBinder.h"
#include "editor/MatchHighlighter_p.h"
#include "editor/ReplaceAllRun_p.h"
#include "tests/components/DialogTestSupport.h"

#include <QPlainTextEdit>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace sd;

namespace {

// The pattern and the run of "x" after it: "ab" matches "abxxx" whole.
// Its replacement names the match's length: "abxxx" becomes "<5>".
class TPatternAndXs : public TMatcher {
public:
    explicit TPatternAndXs(std::string pattern) : FPattern(std::move(pattern)) {}

    // A negative start is raised to 0 first: cast to size_t as it is, it would lie far past the
    // end and find nothing. With no hit, the default TMatch is returned.
    TMatch Next(const std::string& text, int32_t from) const override {
        const size_t at = text.find(FPattern, static_cast<size_t>(std::max(from, 0)));
        return at == std::string::npos ? TMatch{} : Whole(text, at);
    }
    TMatch Previous(const std::string& text, int32_t from) const override {
        // Without this check a start of -1 would become the largest size_t, and rfind would search
        // the whole text and return its last hit.
        if (from < 0)
            return {};
        // rfind takes a hit that begins at the start position or before it, so a match beginning
        // exactly there counts, even though it ends later.
        const size_t at = text.rfind(FPattern, static_cast<size_t>(from));
        return at == std::string::npos ? TMatch{} : Whole(text, at);
    }
    // Tests this one place and does not search on. The offset must lie within 0 and the text's
    // size, as std::string::compare throws beyond that.
    TMatch At(const std::string& text, int32_t offset) const override {
        return text.compare(static_cast<size_t>(offset), FPattern.size(), FPattern) == 0
                   ? Whole(text, static_cast<size_t>(offset))
                   : TMatch{};
    }
    // The walk keeps references to this matcher and to the text, so both must outlive it. It has
    // no position of its own: each step hands the caller's start to the matcher's Next.
    std::unique_ptr<TMatchWalk> Walk(const std::string& text) const override {
        struct TWalk : TMatchWalk {
            TWalk(const TPatternAndXs& m, const std::string& t) : Matcher(m), Text(t) {}
            TMatch Next(int32_t from) override { return Matcher.Next(Text, from); }
            const TPatternAndXs& Matcher;
            const std::string& Text;
        };
        return std::make_unique<TWalk>(*this, text);
    }
    // Adds to what is already in the output and builds the text from the match's length alone.
    void AppendReplacement(std::string& out, const std::string&, TMatch match) const override {
        out += '<';
        out += std::to_string(match.Length);
        out += '>';
    }
    // The run of "x" can go on to the end of the text, so no fixed length bounds a match.
    int32_t LongestMatch() const override { return -1; }
    bool Empty() const override { return FPattern.empty(); }

private:
    // Expects the pattern to stand at the given place and does not check it. In "ab abxxx cab"
    // with place 3, the end starts at 5 and moves past three "x" to 8, which gives start 3 and
    // length 5.
    TMatch Whole(const std::string& text, size_t at) const {
        size_t end = at + FPattern.size();
        while (end < text.size() && text[end] == 'x')
            ++end;
        return {static_cast<int32_t>(at), static_cast<int32_t>(end - at)};
    }

    std::string FPattern;
};

// The line of the text, and what a replacement of its matches makes of it.
const QString Line = QStringLiteral("ab abxxx cab zz abx");
// The "c" of "cab" stays, since the match begins after it.
const QString Replaced = QStringLiteral("<2> <5> c<2> zz <3>");
constexpr int MatchesInLine = 4;

class MatcherKindTest : public ::testing::Test {
protected:
    MatcherKindTest() {
        // Set before the binding is made, so that the kind is in place whenever the binding asks
        // for a matcher. The flags and the last string are ignored, which is why the "-" set below
        // shows up in no expected text.
        TDialogBinder::MatcherKind() = [](const std::string& pattern, TSearchFlags, const std::string&) {
            return std::make_shared<TPatternAndXs>(pattern);
        };
        Search = new EditorSearch(Editor.get());
        Editor->resize(600, 300);
        Editor->show();
        QApplication::setActiveWindow(Editor.get());
        Search->setFindText(QStringLiteral("ab"));
        Search->setReplaceText(QStringLiteral("-"));
    }
    // The kind is set outside the fixture and would otherwise carry over into tests that run
    // later.
    ~MatcherKindTest() override { TDialogBinder::MatcherKind() = nullptr; }

    void SetLines(int lines) {
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << Line;
        Editor->setPlainText(text.join(u'\n'));
        Editor->moveCursor(QTextCursor::Start);
    }

    // Declared before the editor, so it is set up first and undone last.
    TCodePageGuard Page{TCodePage::Cp932};
    std::unique_ptr<QPlainTextEdit> Editor = std::make_unique<QPlainTextEdit>();
    EditorSearch* Search = nullptr;
};

TEST_F(MatcherKindTest, FindSelectsEachMatchWholeAndCountsThem) {
    SetLines(3);
    // Each match where the line holds it, whole: "ab", "abxxx", "ab", "abx".
    const std::vector<std::pair<int, int>> inLine = {{0, 2}, {3, 5}, {10, 2}, {16, 3}};
    const int lineLength = static_cast<int>(Line.size()) + 1;
    for (int i = 0; i < 3 * MatchesInLine; ++i) {
        ASSERT_TRUE(Search->findNext()) << i;
        const QTextCursor found = Editor->textCursor();
        const auto [column, length] = inLine[static_cast<size_t>(i % MatchesInLine)];
        EXPECT_EQ(found.selectionStart(), (i / MatchesInLine) * lineLength + column) << i;
        EXPECT_EQ(found.selectionEnd() - found.selectionStart(), length) << i;
        EXPECT_EQ(Search->matchCount(), 3 * MatchesInLine);
        EXPECT_EQ(Search->matchIndex(), i + 1);
    }
    // Backwards from the end: the last match, whole.
    Editor->moveCursor(QTextCursor::End);
    ASSERT_TRUE(Search->findPrevious());
    EXPECT_EQ(Editor->textCursor().selectedText(), QStringLiteral("abx"));
}

TEST_F(MatcherKindTest, MarksCoverEachMatchWhole) {
    SetLines(2);
    Search->setHighlightAll(true);
    // The marks are made in a turn of the event loop.
    QApplication::processEvents();
    const TMatchHighlighter* highlighter = nullptr;
    for (QObject* child : Search->children())
        if (const auto* mine = dynamic_cast<const TMatchHighlighter*>(child))
            highlighter = mine;
    ASSERT_NE(highlighter, nullptr);
    const int second = static_cast<int>(Line.size()) + 1;
    // These pairs hold start and end, not start and length: "abxxx" is {3, 8} here, and {23, 28}
    // in the second line.
    const std::vector<std::pair<int, int>> expected = {{0, 2},
                                                       {3, 8},
                                                       {10, 12},
                                                       {16, 19},
                                                       {second, second + 2},
                                                       {second + 3, second + 8},
                                                       {second + 10, second + 12},
                                                       {second + 16, second + 19}};
    EXPECT_EQ(highlighter->Marks(), expected);
}

TEST_F(MatcherKindTest, BothReplaceAllsReplaceEachMatchWhole) {
    for (const bool slices : {false, true}) {
        SCOPED_TRACE(slices ? "in slices" : "in one piece");
        SetLines(200);
        // In slices: long from the start, a turn of the event loop between slices.
        const int longAfter =
            std::exchange(TReplaceAllRun::LongAfterMs, slices ? 0 : TReplaceAllRun::LongAfterMs);
        // When not in slices, each exchange writes back the value it found, so the run goes by its
        // usual limits. Either way the old value is kept for restoring.
        const int sliceMs = std::exchange(TReplaceAllRun::SliceMs, slices ? 0 : TReplaceAllRun::SliceMs);
        const size_t whole =
            std::exchange(TReplaceAllRun::WholeTextBytes, slices ? 0 : TReplaceAllRun::WholeTextBytes);
        // Made anew in each pass, so the counts start from zero.
        QSignalSpy replaced(Search, &EditorSearch::replaced);
        QSignalSpy progress(Search, &EditorSearch::progress);
        const int count = Search->replaceAll();
        EXPECT_EQ(progress.count() > 0, slices);
        // Put back before the ASSERT below, which would leave the test at once and let the zeros
        // reach other tests.
        TReplaceAllRun::LongAfterMs = longAfter;
        TReplaceAllRun::SliceMs = sliceMs;
        TReplaceAllRun::WholeTextBytes = whole;
        QStringList expected;
        for (int i = 0; i < 200; ++i)
            expected << Replaced;
        EXPECT_EQ(count, 200 * MatchesInLine);
        EXPECT_EQ(Editor->toPlainText(), expected.join(u'\n'));
        ASSERT_EQ(replaced.count(), 1);
    }
}

TEST_F(MatcherKindTest, ReplaceReplacesTheSelectedMatchWhole) {
    SetLines(1);
    Search->showReplaceDialog();
    ActivateShownWindow(Controls(*Search->replaceDialog()).DialogForm);
    QTextCursor at(Editor->document());
    // Place 3 is where "abxxx" begins, so the "ab" before it must stay untouched.
    at.setPosition(3);
    Editor->setTextCursor(at);
    ClickButton(Controls(*Search->replaceDialog()).ReplaceNextButton);
    EXPECT_EQ(Editor->toPlainText(), QStringLiteral("ab <5> cab zz abx"));
}

} // namespace

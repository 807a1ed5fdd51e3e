// TMemo: byte offsets in the system's code page (932, and UTF-8 at the
// end) with CR LF breaks over a Qt plain-text widget that counts characters.
#include "codepage/CodePage_p.h"
#include "codepage/Cp932Codec.h"
#include "codepage/SystemText.h"
#include "platform/BusyCursor.h"
#include "platform/Exceptions.h"
#include "platform/Memo.h"
#include "platform/Memo_p.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

using namespace sd;

namespace {

const std::string Ken = "\x8C\x9F";  // 検
const std::string Saku = "\x8D\xF5"; // 索
const std::string Ka = "\xB6";       // ｶ (half-width, one byte)

class MemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Edit()->resize(300, 200);
        Edit()->show();
    }
    void TearDown() override { SetMemoTextLimit(TMemo::MaxTextBytes); }

    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(memo.Widget()); }
    // The widget's cursor once control has been back in the event loop,
    // where the memo hands the program's selection to the widget.
    QTextCursor WidgetCursor() const {
        QCoreApplication::sendPostedEvents();
        return Edit()->textCursor();
    }

    // What the widget holds, encoded afresh: the truth the cache must match.
    std::string WidgetText() const {
        QString text = Edit()->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return Utf16ToSystem(text.toStdU16String());
    }
    static std::vector<int32_t> LineStartsOf(const std::string& text) {
        std::vector<int32_t> starts{0};
        for (size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == '\r' && text[i + 1] == '\n')
                starts.push_back(static_cast<int32_t>(i + 2));
        return starts;
    }
    void ExpectConsistent() {
        const std::string truth = WidgetText();
        ASSERT_EQ(memo.Text(), truth);
        const std::vector<int32_t> starts = LineStartsOf(truth);
        ASSERT_EQ(memo.Lines().Count(), static_cast<int32_t>(starts.size()));
        for (size_t line = 0; line < starts.size(); ++line)
            ASSERT_EQ(memo.LineIndex(static_cast<int32_t>(line)), starts[line]) << "line " << line;
    }
    std::string WriteFile(const std::string& bytes) {
        const std::string path = dir.filePath("Readme.txt").toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Turns of the event loop until the widget shows the text (CR LF breaks),
    // as many as it took; a guard far beyond that ends a load that never does.
    int TurnsUntilTheWidgetShows(const std::string& text) const {
        QString shown = QString::fromStdU16String(SystemToUtf16(text));
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        int turns = 0;
        while (Edit()->toPlainText() != shown && turns < 100000) {
            QCoreApplication::processEvents();
            ++turns;
        }
        EXPECT_EQ(Edit()->toPlainText(), shown);
        return turns;
    }

    QTemporaryDir dir;
    TMemo memo{nullptr};
};

struct TextCase {
    const char* name;
    std::string in;
    std::string out;
};

class MemoTextTest : public MemoTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MemoTextTest, TextRoundTripsWithCrLfBreaks) {
    memo.SetText(GetParam().in);
    EXPECT_EQ(memo.Text(), GetParam().out);
    ExpectConsistent();
    EXPECT_EQ(memo.SelStart(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MemoTextTest,
                         ::testing::Values(TextCase{"Empty", "", ""}, TextCase{"Plain", "abc", "abc"},
                                           TextCase{"DoubleByte", "a" + Ken + Ka + Saku,
                                                    "a" + Ken + Ka + Saku},
                                           TextCase{"CrLf", "a\r\n" + Ken + "\r\n", "a\r\n" + Ken + "\r\n"},
                                           TextCase{"LoneBreaks", "a\rb\nc\n\rd", "a\r\nb\r\nc\r\n\r\nd"},
                                           // A lead byte with no trail stays a byte of its own.
                                           TextCase{"LoneLeadByte", "a\x81\r\nb\x81", "a\x81\r\nb\x81"}),
                         [](const auto& info) { return std::string(info.param.name); });

// a b 検 CR LF ｶ 索 CR LF z
//  0 1 2,3 4  5 6 7,8 9 10 11
class MemoOffsetsTest : public MemoTest {
protected:
    void SetUp() override {
        MemoTest::SetUp();
        memo.SetText("ab" + Ken + "\r\n" + Ka + Saku + "\r\nz");
    }
};

TEST_F(MemoOffsetsTest, SelStartMovesOffsetsInsideACharacterToItsStart) {
    const std::pair<int32_t, int32_t> table[] = {{0, 0},   {2, 2},   {3, 2}, {4, 4},  {5, 4},
                                                 {6, 6},   {7, 7},   {8, 7}, {10, 9}, {11, 11},
                                                 {12, 12}, {99, 12}, {-5, 0}};
    for (const auto& [offset, expected] : table) {
        memo.SetSelStart(offset);
        EXPECT_EQ(memo.SelStart(), expected) << "offset " << offset;
        EXPECT_EQ(memo.SelLength(), 0);
    }
}

TEST_F(MemoOffsetsTest, SelLengthSelectsBytesWithTheCaretAtTheEnd) {
    memo.SetSelStart(2);
    memo.SetSelLength(2);
    EXPECT_EQ(memo.SelText(), Ken);
    EXPECT_EQ(WidgetCursor().position(), 3);
    EXPECT_EQ(WidgetCursor().anchor(), 2);

    memo.SetSelLength(4);
    EXPECT_EQ(memo.SelText(), Ken + "\r\n");
    // Ending inside CR LF ends before it; ending inside 索 ends before it.
    memo.SetSelLength(3);
    EXPECT_EQ(memo.SelLength(), 2);
    memo.SetSelStart(6);
    memo.SetSelLength(2);
    EXPECT_EQ(memo.SelText(), Ka);
    memo.SetSelLength(100);
    EXPECT_EQ(memo.SelText(), Ka + Saku + "\r\nz");
    memo.SetSelLength(0);
    EXPECT_EQ(memo.SelStart(), 6);
    EXPECT_EQ(memo.SelLength(), 0);
}

TEST_F(MemoOffsetsTest, TheWidgetTakesARunOfAssignmentsAsOneCursorChange) {
    int changes = 0;
    QObject::connect(Edit(), &QPlainTextEdit::cursorPositionChanged, Edit(), [&changes] { ++changes; });
    memo.SetSelStart(8);
    memo.SetSelStart(6);
    memo.SetSelLength(3);
    memo.ScrollCaret();
    EXPECT_EQ(memo.SelStart(), 6);
    EXPECT_EQ(memo.SelLength(), 3);
    EXPECT_EQ(memo.SelText(), Ka + Saku);
    EXPECT_EQ(memo.LineFromChar(-1), 1);
    const QTextCursor cursor = WidgetCursor();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(cursor.anchor(), 4);
    EXPECT_EQ(cursor.position(), 6);
}

TEST_F(MemoOffsetsTest, KeysAndChangesOfTheDocumentMeetTheAssignedSelection) {
    // A key acts where the program put the caret, without the event loop
    // in between.
    Edit()->setFocus();
    memo.SetSelStart(11);
    QTest::keyClick(Edit(), Qt::Key_Y);
    EXPECT_EQ(memo.Text(), "ab" + Ken + "\r\n" + Ka + Saku + "\r\nyz");
    EXPECT_EQ(memo.SelStart(), 12);
    // A change of the document moves a waiting selection as it moves the
    // widget's cursor.
    memo.SetSelStart(6);
    memo.SetSelLength(3);
    QTextCursor(Edit()->document()).insertText(QStringLiteral("\u691c\n"));
    EXPECT_EQ(memo.SelStart(), 10);
    EXPECT_EQ(memo.SelText(), Ka + Saku);
    EXPECT_EQ(WidgetCursor().selectedText(), QStringLiteral("\uff76\u7d22"));
    ExpectConsistent();
}

TEST_F(MemoOffsetsTest, ASelectionWhoseBytesMoveUnderTheWidgetsCursorIsReadAfresh) {
    memo.SetSelStart(2);
    memo.SetSelLength(2);
    EXPECT_EQ(WidgetCursor().selectedText(), QStringLiteral("\u691c"));
    // "ab" becomes two double-byte characters: the widget's cursor keeps
    // its positions, the selected character moves two bytes on.
    QTextCursor edit(Edit()->document());
    edit.setPosition(2, QTextCursor::KeepAnchor);
    edit.insertText(QStringLiteral("\u691c\u7d22"));
    ASSERT_EQ(WidgetCursor().anchor(), 2);
    ASSERT_EQ(WidgetCursor().position(), 3);
    EXPECT_EQ(memo.SelStart(), 4);
    EXPECT_EQ(memo.SelLength(), 2);
    EXPECT_EQ(memo.SelText(), Ken);
    ExpectConsistent();
}

TEST_F(MemoOffsetsTest, AfterACharacterOfTwoUnitsOffsetsStillMeetTheWidgetsCharacters) {
    // The user cannot enter such a character; a cursor of the widget's
    // document can. It is one byte, "?", and two units in the widget.
    QTextCursor(Edit()->document()).insertText(QString::fromUtf16(u"\U0001F600"));
    ASSERT_EQ(memo.Text(), "?ab" + Ken + "\r\n" + Ka + Saku + "\r\nz");
    memo.SetSelStart(4);
    EXPECT_EQ(memo.SelStart(), 3);
    memo.SetSelLength(2);
    EXPECT_EQ(memo.SelText(), Ken);
    EXPECT_EQ(WidgetCursor().selectedText(), QStringLiteral("\u691c"));
    memo.SetSelStart(2);
    memo.SetSelLength(1);
    EXPECT_EQ(WidgetCursor().selectedText(), QStringLiteral("b"));
}

TEST_F(MemoTest, ShowingTheSelectionScrollsItIntoView) {
    std::string text;
    for (int line = 0; line < 1000; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    memo.SetText(text);
    const auto caretInView = [this] {
        QCoreApplication::sendPostedEvents();
        return Edit()->viewport()->rect().contains(Edit()->cursorRect());
    };
    // A new selection far down.
    memo.SetSelStart(memo.LineIndex(900));
    memo.SetSelLength(4);
    memo.ScrollCaret();
    EXPECT_TRUE(caretInView());
    // The user scrolls back to the top; the same selection, shown again.
    QWheelEvent wheel(QPointF(10, 10), Edit()->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, 120 * 400), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Edit()->viewport(), &wheel);
    ASSERT_FALSE(caretInView());
    memo.SetSelStart(memo.LineIndex(900));
    memo.SetSelLength(4);
    memo.ScrollCaret();
    EXPECT_TRUE(caretInView());
    EXPECT_EQ(memo.SelText(), "line");
}

TEST_F(MemoOffsetsTest, LineOfAnOffsetAndOffsetOfALine) {
    const std::pair<int32_t, int32_t> lines[] = {{0, 0}, {3, 0},  {4, 0},  {5, 0},
                                                 {6, 1}, {10, 1}, {11, 2}, {12, 2}};
    for (const auto& [offset, line] : lines)
        EXPECT_EQ(memo.LineFromChar(offset), line) << "offset " << offset;
    EXPECT_EQ(memo.LineIndex(0), 0);
    EXPECT_EQ(memo.LineIndex(1), 6);
    EXPECT_EQ(memo.LineIndex(2), 11);
    EXPECT_EQ(memo.LineIndex(3), -1);
    memo.SetSelStart(7);
    memo.SetSelLength(3);
    EXPECT_EQ(memo.LineFromChar(-1), 1);
    EXPECT_EQ(memo.LineIndex(-1), 6);
}

TEST_F(MemoOffsetsTest, SelTextReplacesTheSelectionAndLeavesTheCaretAfterIt) {
    memo.SetSelStart(2);
    memo.SetSelLength(2);
    memo.SetSelText("X\nY" + Saku);
    EXPECT_EQ(memo.Text(), "abX\r\nY" + Saku + "\r\n" + Ka + Saku + "\r\nz");
    EXPECT_EQ(memo.SelStart(), 8);
    EXPECT_EQ(memo.SelLength(), 0);
    ExpectConsistent();
    // The replacement is one step for Ctrl+Z.
    Edit()->setFocus();
    QTest::keyClick(Edit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), "ab" + Ken + "\r\n" + Ka + Saku + "\r\nz");
}

TEST_F(MemoTest, EditsKeepTheCachedTextTrue) {
    // Random selections replaced by random pieces: the patched cache must
    // always equal the widget's text encoded afresh.
    const std::string pieces[] = {"", "a", Ken, Ka, "\r\n", "\r", "\n", Saku + "b\r\n" + Ken};
    std::mt19937 random(932);
    memo.SetText("start\r\n" + Ken + "\r\n");
    for (int step = 0; step < 300; ++step) {
        const int32_t length = memo.TextLength();
        memo.SetSelStart(static_cast<int32_t>(random() % static_cast<unsigned>(length + 1)));
        memo.SetSelLength(static_cast<int32_t>(random() % 6));
        memo.SetSelText(pieces[random() % std::size(pieces)]);
        ASSERT_NO_FATAL_FAILURE(ExpectConsistent()) << "step " << step;
        if (step % 50 == 0) {
            std::string text = memo.Text();
            text.insert(text.size() / 2, pieces[random() % std::size(pieces)]);
            memo.SetText(text);
            ASSERT_NO_FATAL_FAILURE(ExpectConsistent()) << "step " << step;
        }
    }
}

TEST_F(MemoTest, TypingRenewsTheText) {
    memo.SetText(Ken + "\r\nend");
    EXPECT_EQ(memo.Text(), Ken + "\r\nend");
    Edit()->setFocus();
    QTest::keyClicks(Edit(), "xy");
    QTest::keyClick(Edit(), Qt::Key_Return);
    QTest::keyClick(Edit(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(memo.Text(), "xy\r\n\r\n" + Ken + "\r\nend");
    EXPECT_EQ(memo.SelStart(), 6);
    QTest::keyClick(Edit(), Qt::Key_Right);
    QTest::keyClick(Edit(), Qt::Key_Delete);
    EXPECT_EQ(memo.Text(), "xy\r\n\r\n" + Ken + "end");
    EXPECT_EQ(memo.SelStart(), 8);
    EXPECT_EQ(memo.LineIndex(2), 6);
}

TEST_F(MemoTest, UserEditsKeepTheCachedTextTrue) {
    // Keys at random places, undo and redo included: the cache follows each
    // change of the widget and must equal its text encoded afresh.
    struct TKey {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* text;
    };
    const TKey keys[] = {{Qt::Key_A, Qt::NoModifier, u"a"},       {Qt::Key_unknown, Qt::NoModifier, u"検"},
                         {Qt::Key_Return, Qt::NoModifier, u"\r"}, {Qt::Key_Backspace, Qt::NoModifier, u""},
                         {Qt::Key_Delete, Qt::NoModifier, u""},   {Qt::Key_Z, Qt::ControlModifier, u""},
                         {Qt::Key_Y, Qt::ControlModifier, u""},   {Qt::Key_Down, Qt::ShiftModifier, u""}};
    std::mt19937 random(932);
    memo.SetText("first\r\n" + Ken + "\r\n\r\nlast " + Ka);
    Edit()->setFocus();
    for (int step = 0; step < 300; ++step) {
        memo.SetSelStart(static_cast<int32_t>(random() % static_cast<unsigned>(memo.TextLength() + 1)));
        const TKey& key = keys[random() % std::size(keys)];
        QTest::sendKeyEvent(QTest::Click, Edit(), key.key, QString::fromUtf16(key.text), key.modifiers);
        ASSERT_NO_FATAL_FAILURE(ExpectConsistent()) << "step " << step;
    }
}

TEST_F(MemoTest, SetTextShowsWhatItWasGivenWhereTheWidgetHeldACharacterWithoutItsCode) {
    // "é" has no code page 932 form: the text reads "?" for it, and a text
    // set from that shows "?" there, though the rest of the text is equal.
    // The user cannot enter it (see the text entry test); a cursor of the
    // widget's document can.
    memo.SetText("ab\r\ncd");
    QTextCursor(Edit()->document()).insertText(QStringLiteral("\u00e9"));
    EXPECT_EQ(memo.Text(), "?ab\r\ncd");
    memo.SetText("?ab\r\ncdx");
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("?ab\ncdx"));
    ExpectConsistent();
    // The same with bytes equal to the text's.
    QTextCursor(Edit()->document()).insertText(QStringLiteral("\u00e9"));
    ASSERT_EQ(memo.Text(), "??ab\r\ncdx");
    memo.SetText("??ab\r\ncdx");
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("??ab\ncdx"));
    ExpectConsistent();
}

TEST_F(MemoTest, LargeWorkShowsTheBusyCursorUntilItIsDone) {
    TBusyCursor::SetBusyBytes(4);
    std::vector<Qt::CursorShape> during;
    QObject::connect(Edit()->document(), &QTextDocument::contentsChange, Edit(), [&during] {
        during.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                        : Qt::ArrowCursor);
    });
    memo.SetText("abc");
    memo.SetText("a long text");
    memo.Lines().LoadFromFile(WriteFile("a long file"));
    TBusyCursor::SetBusyBytes(TBusyCursor::DefaultBusyBytes);
    // "abc" is below the size; the larger text and the file are not (the
    // load changes the document twice: cleared, then filled).
    ASSERT_GE(during.size(), 3u);
    EXPECT_EQ(during.front(), Qt::ArrowCursor);
    EXPECT_TRUE(
        std::all_of(during.begin() + 1, during.end(), [](Qt::CursorShape s) { return s == Qt::WaitCursor; }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MemoTest, OffsetsInALongLineMoveToTheCharacterStart) {
    // One line of 8,000 times "a 検 ｶ" (4 bytes, 3 characters), long enough
    // for the memo's index of boundaries; then again with a character of
    // two UTF-16 units (one byte, "?") put at its start.
    std::string line;
    for (int i = 0; i < 8000; ++i)
        line += "a" + Ken + Ka;
    memo.SetText(line + "\r\nend");
    // Where an offset of the unshifted text moves: inside 検 (4k + 2) to its
    // start, inside the CR LF after the line to the CR.
    const auto charStart = [](int32_t offset) {
        return offset == 32001 ? 32000 : offset < 32000 && offset % 4 == 2 ? offset - 1 : offset;
    };
    for (const int32_t shift : {0, 1}) {
        for (const int32_t offset : {0, 1, 2, 3, 4097, 4098, 16383, 16385, 20002, 31997, 31998, 31999}) {
            memo.SetSelStart(offset + shift);
            EXPECT_EQ(memo.SelStart(), charStart(offset) + shift)
                << "offset " << offset << " shift " << shift;
            memo.SetSelLength(3);
            EXPECT_EQ(memo.SelStart() + memo.SelLength(), charStart(charStart(offset) + 3) + shift)
                << "offset " << offset << " shift " << shift;
        }
        EXPECT_EQ(memo.LineIndex(1), 32002 + shift);
        // The user cannot enter such a character; a cursor of the widget's
        // document can.
        QTextCursor(Edit()->document()).insertText(QString::fromUtf16(u"\U0001F600"));
        ASSERT_NO_FATAL_FAILURE(ExpectConsistent());
    }
}

TEST_F(MemoTest, SetTextIsOneUndoStepAndLoadingClearsUndo) {
    memo.Lines().LoadFromFile(WriteFile("first\r\ntext"));
    memo.SetText("first\r\nchanged " + Ken + "\r\ntext");
    memo.SetText("other");
    Edit()->setFocus();
    QTest::keyClick(Edit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), "first\r\nchanged " + Ken + "\r\ntext");
    QTest::keyClick(Edit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), "first\r\ntext");
    EXPECT_FALSE(Edit()->document()->isUndoAvailable());

    memo.SetText("before loading");
    memo.Lines().LoadFromFile(WriteFile("loaded"));
    QTest::keyClick(Edit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), "loaded");
}

TEST_F(MemoTest, SetTextChangingLinesApartIsOneUndoStep) {
    // Changes in lines apart from each other, one of them a duplicate code
    // (纊, NEC-selected IBM extension) that the widget's text encodes to
    // the preferred code.
    const std::string before = "zero\r\none\r\ntwo\r\nthree\r\n" + Ken + "\r\nfive";
    const std::string after = "zero\r\nONE\r\ntwo\r\nthree \xED\x40\r\n" + Ken + "\r\nfive!";
    memo.SetText(before);
    memo.SetText(after);
    EXPECT_EQ(memo.Text(), WidgetText());
    EXPECT_NE(memo.Text().find("ONE\r\ntwo\r\nthree "), std::string::npos);
    ExpectConsistent();
    EXPECT_EQ(memo.SelStart(), 0);
    Edit()->setFocus();
    QTest::keyClick(Edit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), before);
    ExpectConsistent();
}

TEST_F(MemoTest, SetTextKeepsWhatARunStartsWithAndStaysOneUndoStep) {
    // The widget gets only what follows the start that old and new share,
    // which ends where a character ends in both.
    const std::pair<std::string, std::string> table[] = {
        {"ab" + Ken + "cd\r\nxy", "ab\x8C\xA0" "cd\r\nxy"},     // 検 and 鹸 share their lead byte
        {"ab\r\ncd\r\nef", "ab\r\ncd\r\nef\r\ngh"},         // lines added at the end
        {"ab\r\ncd\r\nef\r\ngh", "ab\r\ncd"},                 // and taken away
        {"ab\r\ncd\r\nef", "ab\r\nXd\r\neX"},                 // a line's first character
        {Ken + Ka + "\r\n1", Ken + Ka + Ka + "\r\n1"},          // ｶ after ｶ
        {"x\x81\x40y", "x\x81\x40" + Ken},                     // after an ideographic space
    };
    for (const auto& [before, after] : table) {
        SCOPED_TRACE(after);
        memo.SetText(before);
        memo.SetText(after);
        EXPECT_EQ(memo.Text(), after);
        ASSERT_NO_FATAL_FAILURE(ExpectConsistent());
        Edit()->setFocus();
        QTest::keyClick(Edit(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(memo.Text(), before);
        ASSERT_NO_FATAL_FAILURE(ExpectConsistent());
    }
}

TEST_F(MemoTest, SetTextLeavesTheWidgetsCursorBeforeTheFirstChangeAlone) {
    memo.SetText("one two\r\nthree\r\nfour");
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(Edit()->textCursor().position(), 0);
    int moves = 0;
    QObject::connect(Edit(), &QPlainTextEdit::cursorPositionChanged, Edit(), [&moves] { ++moves; });
    memo.SetText("one TWO\r\nthree\r\nFOUR");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(memo.SelStart(), 0);
    ExpectConsistent();
}

TEST_F(MemoTest, LoadFromFileMakesEveryBreakCrLfAndStopsAtNul) {
    memo.SetText("old");
    memo.SetSelStart(2);
    memo.Lines().LoadFromFile(WriteFile("a\rb\n" + Ken + "\r\n\r\n" + std::string("c\0hidden", 8)));
    EXPECT_EQ(memo.Text(), "a\r\nb\r\n" + Ken + "\r\n\r\nc");
    EXPECT_EQ(memo.Lines().Count(), 5);
    EXPECT_EQ(memo.SelStart(), 0);
    ExpectConsistent();
}

TEST_F(MemoTest, LargeTextsKeepEveryBreakAndCharacter) {
    // Lines of about 64 KiB, so that the memo's pieces of conversion end in
    // every kind of place: inside CR LF, after a lone CR or LF, after 検.
    const std::string breaks[] = {"\r\n", "\r", "\n", "\n\r"};
    std::string text, expected;
    for (int i = 0; i < 8; ++i) {
        const std::string line = std::string(static_cast<size_t>(65530 + i), 'a') + Ken;
        text += line + breaks[i % 4];
        expected += line + (i % 4 == 3 ? "\r\n\r\n" : "\r\n");
    }
    text += Ka;
    expected += Ka;
    memo.Lines().LoadFromFile(WriteFile(text));
    EXPECT_EQ(memo.Text(), expected);
    ExpectConsistent();
    memo.SetText("x");
    memo.SetText(text);
    EXPECT_EQ(memo.Text(), expected);
    ExpectConsistent();
    // A code defined twice (纊) in the last piece reads as its preferred code.
    memo.SetText("\xED\x40" + text + "\xED\x40");
    EXPECT_EQ(memo.Text(), WidgetText());
    EXPECT_NE(memo.Text().substr(0, 2), "\xED\x40");
    ExpectConsistent();
}

// A file larger than a slice goes into the widget over several turns of
// the event loop, and the widget ends with the text that a load in one piece
// gives, wherever the slices end: after a lone LF, after CR LF, before a
// lone CR, after a line longer than a slice.
const std::string SlicedFile =
    "a\rb\n" + Ken + "\r\n\r\n" + std::string(40, 'x') + Ka + "\r" + Saku + "\n\rz";
const std::string SlicedText =
    "a\r\nb\r\n" + Ken + "\r\n\r\n" + std::string(40, 'x') + Ka + "\r\n" + Saku + "\r\n\r\nz";

class MemoSliceTest : public MemoTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void TearDown() override {
        SetMemoLoadSliceBytes(DefaultSlice);
        MemoTest::TearDown();
    }
    const int32_t DefaultSlice = MemoLoadSliceBytes();
};

TEST_P(MemoSliceTest, ALoadInSlicesEndsWithTheTextOfALoadInOnePiece) {
    SetMemoLoadSliceBytes(GetParam());
    memo.SetText("old");
    memo.Lines().LoadFromFile(WriteFile(SlicedFile));
    // The first slice is in; a key of the user's does not land in a text
    // that is still coming.
    EXPECT_LT(Edit()->document()->blockCount(), 8);
    Edit()->setFocus();
    QTest::keyClick(Edit(), Qt::Key_Q);

    EXPECT_GT(TurnsUntilTheWidgetShows(SlicedText), 0);
    EXPECT_EQ(memo.Text(), SlicedText);
    ExpectConsistent();
    EXPECT_EQ(memo.SelStart(), 0);
    EXPECT_FALSE(Edit()->document()->isUndoAvailable());
    // Loaded, the memo takes keys again, as undoable steps.
    QTest::keyClick(Edit(), Qt::Key_Q);
    EXPECT_EQ(memo.Text(), "q" + SlicedText);
    QTest::keyClick(Edit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), SlicedText);
}

INSTANTIATE_TEST_SUITE_P(Units, MemoSliceTest, ::testing::Values(1, 2, 3, 5, 16));

// The program asks for the text while it is still coming: the rest goes in
// first, once, and later turns of the loop add nothing.
TEST_F(MemoTest, TheProgramReadsAWholeTextDuringALoadInSlices) {
    const int32_t defaultSlice = MemoLoadSliceBytes();
    SetMemoLoadSliceBytes(4);
    memo.Lines().LoadFromFile(WriteFile(SlicedFile));
    EXPECT_EQ(memo.Text(), SlicedText);
    EXPECT_EQ(memo.Lines().Count(), 8);
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    SetMemoLoadSliceBytes(defaultSlice);
    ExpectConsistent();
    EXPECT_EQ(memo.Text(), SlicedText);
}

TEST_F(MemoTest, LoadFromMissingFileRaisesAndKeepsTheText) {
    memo.SetText("Memo1");
    EXPECT_THROW(memo.Lines().LoadFromFile(dir.filePath("none.txt").toStdString()), EFOpenError);
    EXPECT_EQ(memo.Text(), "Memo1");
}

TEST_F(MemoTest, TextOverTheLimitIsRefused) {
    const std::string message = Cp932(u8"文字列の大きさが メモ の制限を越えました");
    SetMemoTextLimit(10);
    memo.SetText("0123456789");
    EXPECT_EQ(memo.TextLength(), 10);
    try {
        memo.SetText("0123456789a");
        FAIL() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), message);
    }
    // Lone breaks count as the CR LF they become.
    EXPECT_THROW(memo.SetText("01234\n\n89"), EOutOfResources);
    memo.SetSelStart(10);
    EXPECT_THROW(memo.SetSelText("x"), EOutOfResources);
    EXPECT_THROW(memo.Lines().LoadFromFile(WriteFile("0123\n5678\n")), EOutOfResources);
    EXPECT_THROW(memo.Lines().LoadFromFile(WriteFile("0123456789abcdef")), EOutOfResources);
    EXPECT_EQ(memo.Text(), "0123456789");
    memo.Lines().LoadFromFile(WriteFile(std::string("012345678\0abcdef", 16)));
    EXPECT_EQ(memo.Text(), "012345678");
}

TEST_F(MemoTest, FixedPitchFontAndSelectionShownWithoutFocus) {
    EXPECT_EQ(memo.Font().Name(), "IPAGothic");
    EXPECT_EQ(memo.Font().Height(), -16);
    EXPECT_TRUE(Edit()->font().fixedPitch());
    memo.SetHideSelection(false);
    const QPalette palette = Edit()->palette();
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
              palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::HighlightedText),
              palette.color(QPalette::Active, QPalette::HighlightedText));
    memo.SetWordWrap(false);
    EXPECT_EQ(Edit()->lineWrapMode(), QPlainTextEdit::NoWrap);
}

// --- In UTF-8.

struct Utf8Page {
    TCodePageGuard Guard{TCodePage::Utf8};
};

// The page is chosen before the memo is made.
class MemoUtf8Test : private Utf8Page, public MemoTest {};

// café, stray bytes (a continuation byte, 0xFF, 検 cut after two bytes),
// an emoji and a cut emoji: the memo holds the bytes as they are.
//  c a f é   ␠ 80 FF E6 97 ␠  e  n  d  CR LF 😀     ␠  x  CR LF F0 9F
//  0 1 2 3,4 5 6  7  8  9  10 11 12 13 14 15 16..19 20 21 22 23 24 25
const std::string Utf8Text = "caf\xC3\xA9 \x80\xFF\xE6\x97 end\r\n\xF0\x9F\x98\x80 x\r\n\xF0\x9F";

// Stray bytes and an emoji come in slices as they come in one piece.
TEST_F(MemoUtf8Test, ALoadInSlicesKeepsEveryCharacterAndStrayByte) {
    const int32_t defaultSlice = MemoLoadSliceBytes();
    for (const int32_t units : {1, 2, 3}) {
        SCOPED_TRACE(units);
        SetMemoLoadSliceBytes(units);
        memo.Lines().LoadFromFile(WriteFile(Utf8Text));
        TurnsUntilTheWidgetShows(Utf8Text);
        EXPECT_EQ(memo.Text(), Utf8Text);
        ExpectConsistent();
    }
    SetMemoLoadSliceBytes(defaultSlice);
}

TEST_F(MemoUtf8Test, StrayBytesStayAsTheyAreThroughEditsAndUndo) {
    memo.Lines().LoadFromFile(WriteFile(Utf8Text));
    ASSERT_EQ(memo.Text(), Utf8Text);
    ExpectConsistent();
    // An offset inside a character moves to its start; a stray byte is a
    // character of its own.
    const std::pair<int32_t, int32_t> starts[] = {{4, 3},   {7, 7},   {9, 9},  {17, 16},
                                                  {19, 16}, {23, 22}, {25, 25}};
    for (const auto& [offset, start] : starts) {
        memo.SetSelStart(offset);
        EXPECT_EQ(memo.SelStart(), start) << "offset " << offset;
    }
    // The user types "é" and an emoji on the second line, then takes both
    // back: the text is the file's again, byte for byte.
    Edit()->setFocus();
    memo.SetSelStart(22);
    QTest::sendKeyEvent(QTest::Click, Edit(), Qt::Key_unknown, QStringLiteral("\u00e9"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, Edit(), Qt::Key_unknown, QString::fromUtf16(u"\U0001F600"),
                        Qt::NoModifier);
    EXPECT_EQ(memo.Text().substr(20, 10), " x\xC3\xA9\xF0\x9F\x98\x80\r\n");
    EXPECT_EQ(memo.SelStart(), 28);
    ExpectConsistent();
    QTest::keyClick(Edit(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Edit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), Utf8Text);
    // A replacement beside the stray bytes leaves them alone.
    memo.SetSelStart(11);
    memo.SetSelLength(3);
    EXPECT_EQ(memo.SelText(), "end");
    memo.SetSelText("fin");
    std::string replaced = Utf8Text;
    replaced.replace(11, 3, "fin");
    EXPECT_EQ(memo.Text(), replaced);
    ExpectConsistent();
}

} // namespace

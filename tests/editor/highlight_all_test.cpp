// highlightAll worked as a user works an editor window: the marks follow
// the wheel, the typing and the dialog's case box, and leave the program's
// own extra selections alone.
#include "editor/EditorSearch.h"

#include "codepage/CodePage_p.h"
#include "editor/MatchHighlighter_p.h"
#include "tests/components/DialogTestSupport.h"

#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace sd;

namespace {

using TRanges = std::vector<std::pair<int, int>>;

// The marks that a binding paints, in order.
TRanges MarksOf(const EditorSearch& search) {
    for (QObject* child : search.children())
        if (const auto* highlighter = dynamic_cast<const TMatchHighlighter*>(child))
            return highlighter->Marks();
    ADD_FAILURE() << "the binding has no highlighter";
    return {};
}

// Tells the program's own extra selections from the binding's.
constexpr int ProgramMark = QTextFormat::UserProperty + 1;

// The editor with what it shows: its first and last visible blocks.
class TShownEditor : public QPlainTextEdit {
public:
    int FirstVisible() const { return firstVisibleBlock().blockNumber(); }
    int LastVisible() const {
        QTextBlock block = firstVisibleBlock();
        int last = block.blockNumber();
        for (; block.isValid(); block = block.next()) {
            if (blockBoundingGeometry(block).translated(contentOffset()).top() >= viewport()->height())
                break;
            last = block.blockNumber();
        }
        return last;
    }
};

class HighlightAllTest : public ::testing::Test {
protected:
    explicit HighlightAllTest(TCodePage page = TCodePage::Cp932) : Page(page) {
        Search = new EditorSearch(Editor.get());
        Editor->resize(400, 200);
        Editor->show();
        QApplication::setActiveWindow(Editor.get());
        Editor->setFocus();
    }

    void SetText(const QString& text) {
        Editor->setPlainText(text);
        Editor->moveCursor(QTextCursor::Start);
    }
    // 300 lines, "abc" or "ABC" on every third.
    void SetLongText() {
        QString text;
        for (int i = 0; i < 300; ++i)
            text += (i % 3 != 0 ? QStringLiteral("line %1\n")
                     : i % 2    ? QStringLiteral("%1 ABC abc\n")
                                : QStringLiteral("%1 abc\n"))
                        .arg(i);
        SetText(text);
    }
    // The loop turn in which the marks are made.
    static void Settle() { QApplication::processEvents(); }

    // The binding's marks, in order.
    TRanges Marks() const { return MarksOf(*Search); }
    QStringList ProgramSelections() const {
        QStringList texts;
        for (const QTextEdit::ExtraSelection& s : Editor->extraSelections())
            if (s.format.hasProperty(ProgramMark))
                texts.append(s.cursor.selectedText());
        return texts;
    }
    // Every occurrence, ASCII case ignored or not, in the visible blocks and
    // the margin around them.
    TRanges Expected(const QString& find, bool matchCase) const {
        const int first = std::max(0, Editor->FirstVisible() - TMatchHighlighter::MarginBlocks);
        const int last = Editor->LastVisible() + TMatchHighlighter::MarginBlocks;
        TRanges ranges;
        const QString text = Editor->toPlainText();
        const auto cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        for (qsizetype i = text.indexOf(find, 0, cs); i >= 0; i = text.indexOf(find, i + 1, cs)) {
            const int block = Editor->document()->findBlock(static_cast<int>(i)).blockNumber();
            if (block >= first && block <= last)
                ranges.emplace_back(static_cast<int>(i), static_cast<int>(i + find.size()));
        }
        return ranges;
    }
    void AddProgramSelection(int start, int end) {
        QTextEdit::ExtraSelection own;
        own.cursor = QTextCursor(Editor->document());
        own.cursor.setPosition(start);
        own.cursor.setPosition(end, QTextCursor::KeepAnchor);
        own.format.setBackground(Qt::yellow);
        own.format.setProperty(ProgramMark, true);
        QList<QTextEdit::ExtraSelection> all = Editor->extraSelections();
        all.append(own);
        Editor->setExtraSelections(all);
    }
    // The wheel turned down (up when negative), a notch at a time.
    void Wheel(int notches) {
        const QPoint at = Editor->viewport()->rect().center();
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent wheel(at, Editor->viewport()->mapToGlobal(at), QPoint(),
                              QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(Editor->viewport(), &wheel);
        }
    }

    // Before the widgets and the binding, which read the code page.
    TCodePageGuard Page;
    std::unique_ptr<TShownEditor> Editor = std::make_unique<TShownEditor>();
    EditorSearch* Search = nullptr;
};

class HighlightAllUtf8Test : public HighlightAllTest {
protected:
    HighlightAllUtf8Test() : HighlightAllTest(TCodePage::Utf8) {}
};

TEST_F(HighlightAllTest, MarksExactlyTheVisibleOccurrencesAndFollowsTheWheel) {
    SetLongText();
    QSignalSpy changed(Search, &EditorSearch::highlightAllChanged);
    Search->setFindText(QStringLiteral("abc"));
    EXPECT_FALSE(Search->highlightAll());
    Search->setHighlightAll(true);
    Search->setHighlightAll(true);
    EXPECT_EQ(changed.size(), 1);
    Settle();
    const TRanges top = Marks();
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top, Expected(QStringLiteral("abc"), false));
    EXPECT_LT(top.size(), 100u); // not the whole text

    Wheel(20);
    Settle();
    ASSERT_GT(Editor->FirstVisible(), 40);
    const TRanges scrolled = Marks();
    EXPECT_EQ(scrolled, Expected(QStringLiteral("abc"), false));
    ASSERT_FALSE(scrolled.empty());
    EXPECT_GT(scrolled.front().first, top.back().first); // the old ones gone

    // The scroll bar dragged to the end.
    Editor->verticalScrollBar()->setValue(Editor->verticalScrollBar()->maximum());
    Settle();
    EXPECT_EQ(Marks(), Expected(QStringLiteral("abc"), false));
    EXPECT_GT(Marks().front().first, scrolled.back().first);
}

TEST_F(HighlightAllTest, TypingAnOccurrenceInViewMarksIt) {
    SetLongText();
    Search->setFindText(QStringLiteral("xyz"));
    Search->setHighlightAll(true);
    Settle();
    EXPECT_TRUE(Marks().empty());
    QTest::keyClick(Editor.get(), Qt::Key_Down);
    QTest::keyClick(Editor.get(), Qt::Key_End);
    const int end = Editor->textCursor().position();
    QTest::keyClicks(Editor.get(), "xy");
    Settle();
    EXPECT_TRUE(Marks().empty());
    QTest::keyClicks(Editor.get(), "Z");
    Settle();
    EXPECT_EQ(Marks(), (TRanges{{end, end + 3}}));
    // Typing before it moves the mark with it; breaking it removes it.
    QTest::keyClick(Editor.get(), Qt::Key_Home);
    QTest::keyClicks(Editor.get(), "--");
    Settle();
    EXPECT_EQ(Marks(), (TRanges{{end + 2, end + 5}}));
    QTest::keyClick(Editor.get(), Qt::Key_End);
    QTest::keyClick(Editor.get(), Qt::Key_Left);
    QTest::keyClick(Editor.get(), Qt::Key_Backspace);
    Settle();
    EXPECT_TRUE(Marks().empty());
}

TEST_F(HighlightAllTest, TheDialogsCaseBoxAndANewFindTextMarkAgain) {
    SetLongText();
    Search->setHighlightAll(true);
    Search->showFindDialog();
    TFindDialogBox* dialog = Search->findDialog();
    ActivateShownWindow(Controls(*dialog).DialogForm);
    TypeInto(Controls(*dialog).FindCombo, "abc");
    Settle();
    EXPECT_EQ(Marks(), Expected(QStringLiteral("abc"), false));
    ClickCheck(Controls(*dialog).CaseCheck);
    ASSERT_TRUE(Search->matchCase());
    Settle();
    EXPECT_EQ(Marks(), Expected(QStringLiteral("abc"), true));
    EXPECT_LT(Marks().size(), Expected(QStringLiteral("abc"), false).size());
    TypeInto(Controls(*dialog).FindCombo, "ABC");
    Settle();
    EXPECT_EQ(Marks(), Expected(QStringLiteral("ABC"), true));
    ASSERT_FALSE(Marks().empty());
}

// A new document: the marks are its own at once, before the loop turns,
// and none of the document before stays.
void NewDocumentIsMarkedAtOnce(TShownEditor& editor, EditorSearch& search,
                               const std::function<TRanges()>& marks,
                               const std::function<TRanges()>& expected) {
    search.setFindText(QStringLiteral("abc"));
    search.setHighlightAll(true);
    QApplication::processEvents();
    ASSERT_FALSE(marks().empty());
    auto* fresh = new QTextDocument(&editor);
    fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QString::fromUtf8("日本語 %1 ab abc\n").arg(i);
    fresh->setPlainText(text);
    editor.setDocument(fresh);
    for (const QTextEdit::ExtraSelection& s : editor.extraSelections())
        EXPECT_EQ(s.cursor.document(), fresh);
    EXPECT_EQ(marks(), expected());
    EXPECT_FALSE(marks().empty());
    QApplication::processEvents();
    EXPECT_EQ(marks(), expected());
}

TEST_F(HighlightAllTest, ANewDocumentIsMarkedAtOnce) {
    SetLongText();
    NewDocumentIsMarkedAtOnce(
        *Editor, *Search, [this] { return Marks(); },
        [this] { return Expected(QStringLiteral("abc"), false); });
}

TEST_F(HighlightAllUtf8Test, ANewDocumentIsMarkedAtOnce) {
    SetLongText();
    NewDocumentIsMarkedAtOnce(
        *Editor, *Search, [this] { return Marks(); },
        [this] { return Expected(QStringLiteral("abc"), false); });
}

// In a line of 20,000 characters what shows is searched, not the line.
TEST_F(HighlightAllTest, ALongLineIsSearchedWhereItShows) {
    Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    SetText(QStringLiteral("abc ").repeated(5000));
    Search->setFindText(QStringLiteral("abc"));
    Search->setHighlightAll(true);
    for (const int scrolled : {0, 1}) {
        if (scrolled) {
            QScrollBar* bar = Editor->horizontalScrollBar();
            bar->setValue(bar->maximum() / 2);
        }
        Settle();
        const QRect area = Editor->viewport()->rect();
        const int lineMiddle = Editor->cursorRect(QTextCursor(Editor->document())).center().y();
        const int shownStart = Editor->cursorForPosition(QPoint(area.left(), lineMiddle)).position();
        const int shownEnd = Editor->cursorForPosition(QPoint(area.right(), lineMiddle)).position();
        ASSERT_GT(shownEnd - shownStart, 8);
        EXPECT_EQ(shownStart > 5000, scrolled == 1);
        const TRanges marks = Marks();
        EXPECT_LT(marks.size(), 1000u);
        for (const auto& [start, end] : marks)
            EXPECT_TRUE(start % 4 == 0 && end == start + 3) << start;
        for (int at = (shownStart + 3) / 4 * 4; at + 3 <= shownEnd; at += 4)
            EXPECT_NE(std::find(marks.begin(), marks.end(), std::pair(at, at + 3)), marks.end()) << at;
    }
}

// What shows of a long line is painted right: each character that an
// occurrence covers, found by a plain scan, shows the faint mark once, even
// where two occurrences overlap or touch, and no other character does.
// The text is drawn transparent, so that a pixel shows only what is under it.
TEST_F(HighlightAllTest, EachOccurrenceThatShowsInALongLineIsMarkedOnce) {
    QPalette palette = Editor->palette();
    palette.setColor(QPalette::Text, Qt::transparent);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0, 80, 200));
    Editor->setPalette(palette);
    Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QString text = QStringLiteral("xaab aaa b aa aa-aaaa ").repeated(2000);
    SetText(text);
    const QString find = QStringLiteral("aa");
    Search->setFindText(find);
    Search->setHighlightAll(true);
    // The faint mark once over the base.
    QImage once(1, 1, QImage::Format_ARGB32_Premultiplied);
    once.fill(Qt::white);
    QColor mark = palette.color(QPalette::Highlight);
    mark.setAlpha(60);
    QPainter(&once).fillRect(0, 0, 1, 1, mark);
    // The plain scan: which characters an occurrence covers.
    std::vector<bool> covered(static_cast<size_t>(text.size()));
    for (qsizetype i = text.indexOf(find); i >= 0; i = text.indexOf(find, i + 1))
        std::fill_n(covered.begin() + i, find.size(), true);
    for (const int scrolled : {0, 1}) {
        if (scrolled) {
            QScrollBar* bar = Editor->horizontalScrollBar();
            bar->setValue(bar->maximum() / 2);
        }
        Settle();
        const QImage shown = Editor->viewport()->grab().toImage();
        const int width = Editor->viewport()->width();
        const int middle = Editor->cursorRect(QTextCursor(Editor->document())).center().y();
        const int first = Editor->cursorForPosition(QPoint(0, middle)).position();
        const int last = Editor->cursorForPosition(QPoint(width - 1, middle)).position();
        ASSERT_GT(last - first, 20);
        EXPECT_EQ(first > 20000, scrolled == 1);
        int marked = 0;
        QTextCursor at(Editor->document());
        for (int p = first; p < last; ++p) {
            at.setPosition(p);
            const int left = Editor->cursorRect(at).center().x();
            at.setPosition(p + 1);
            const int right = Editor->cursorRect(at).center().x();
            if (left < 0 || right > width || right - left < 3)
                continue;
            const QColor pixel = shown.pixelColor((left + right) / 2, middle);
            const QColor expected =
                covered[static_cast<size_t>(p)] ? once.pixelColor(0, 0) : QColor(Qt::white);
            marked += covered[static_cast<size_t>(p)];
            EXPECT_LE(std::abs(pixel.red() - expected.red()) + std::abs(pixel.green() - expected.green()) +
                          std::abs(pixel.blue() - expected.blue()),
                      6)
                << "character " << p << (covered[static_cast<size_t>(p)] ? " marked" : " unmarked") << ": "
                << pixel.name().toStdString();
        }
        EXPECT_GT(marked, 5);
        EXPECT_LT(Marks().size(), 1000u); // what shows and some way each side, not the line
    }
}

// The rules of the search: a hit that begins inside a character is not
// marked, and case folds as the code page folds it.
TEST(HighlightAllRulesTest, OnlyWhatTheSearchWouldFind) {
    struct {
        TCodePage page;
        const char* text;
        const char* find;
        bool matchCase;
        TRanges marks;
    } cases[] = {
        // ア is 0x83 0x41 in code page 932: its second byte is an "A".
        {TCodePage::Cp932, "アa A\nア", "a", false, {{1, 2}, {3, 4}}},
        {TCodePage::Cp932, "アa A", "A", true, {{3, 4}}},
        // Code page 932 folds only ASCII letters.
        {TCodePage::Cp932, "Éé é", "é", false, {{1, 2}, {3, 4}}},
        {TCodePage::Utf8, "CAFÉ café", "café", false, {{0, 4}, {5, 9}}},
        {TCodePage::Utf8, "CAFÉ café", "café", true, {{5, 9}}},
        {TCodePage::Utf8, "x😀a\nB a\nb", "a\nb", false, {{3, 6}, {7, 10}}},
    };
    for (const auto& c : cases) {
        const TCodePageGuard page(c.page);
        QPlainTextEdit editor;
        auto* search = new EditorSearch(&editor);
        editor.resize(300, 200);
        editor.show();
        editor.setPlainText(QString::fromUtf8(c.text));
        search->setMatchCase(c.matchCase);
        search->setFindText(QString::fromUtf8(c.find));
        search->setHighlightAll(true);
        QApplication::processEvents();
        EXPECT_TRUE(editor.extraSelections().isEmpty());
        EXPECT_EQ(MarksOf(*search), c.marks) << c.text << " / " << c.find;
    }
}

TEST_F(HighlightAllTest, ProgramsOwnSelectionsStayAndOffRemovesOnlyOurs) {
    SetLongText();
    AddProgramSelection(0, 1);
    Search->setFindText(QStringLiteral("abc"));
    Search->setHighlightAll(true);
    Settle();
    EXPECT_EQ(ProgramSelections(), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Marks(), Expected(QStringLiteral("abc"), false));
    // The program adds one of its own after ours: both stay on the next scroll.
    // One on the very place of one of ours.
    AddProgramSelection(2, 5);
    Wheel(5);
    Settle();
    EXPECT_EQ(ProgramSelections(), (QStringList{QStringLiteral("0"), QStringLiteral("abc")}));
    EXPECT_EQ(Marks(), Expected(QStringLiteral("abc"), false));
    // The program sets its own alone: ours come back on the next change.
    Editor->setExtraSelections({});
    AddProgramSelection(0, 1);
    Wheel(1);
    Settle();
    EXPECT_EQ(ProgramSelections(), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Marks(), Expected(QStringLiteral("abc"), false));

    Search->setHighlightAll(false);
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(ProgramSelections(), QStringList{QStringLiteral("0")});
    Wheel(-3);
    Settle();
    EXPECT_TRUE(Marks().empty());
}

} // namespace

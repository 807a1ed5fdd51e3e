// Wrapping round and counting "n of m", worked with F3 and Shift+F3 in an
// ordinary editor window and with the user's typing in the editor.
#include "editor/EditorSearch.h"

#include "codepage/CodePage_p.h"
#include "editor/MatchCounter_p.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace sd;

namespace {

// One window with its binding, in the code page it is made for.
struct TWindow {
    explicit TWindow(TCodePage page) : Page(page) {
        Window->setCentralWidget(Editor);
        Search = new EditorSearch(Editor);
        for (auto [key, slot] : {std::pair{QKeyCombination(Qt::Key_F3), &EditorSearch::findNext},
                                 std::pair{Qt::SHIFT | Qt::Key_F3, &EditorSearch::findPrevious}}) {
            auto* action = new QAction(Window.get());
            action->setShortcut(key);
            QObject::connect(action, &QAction::triggered, Search, slot);
            Window->addAction(action);
        }
        QObject::connect(Search, &EditorSearch::found, [this](int line, int column) {
            Log += "found " + std::to_string(line) + " " + std::to_string(column) + "\n";
        });
        QObject::connect(Search, &EditorSearch::notFound, [this] { Log += "notFound\n"; });
        QObject::connect(Search, &EditorSearch::wrapped, [this] { Log += "wrapped\n"; });
        QObject::connect(Search, &EditorSearch::counted, [this](int index, int total) {
            Log += "counted " + std::to_string(index) + " " + std::to_string(total) + "\n";
            EXPECT_EQ(Search->matchIndex(), index);
            EXPECT_EQ(Search->matchCount(), total);
        });
        Window->show();
        QApplication::setActiveWindow(Window.get());
        Editor->setFocus();
    }

    // Each step a key in the window ("F3", "S-F3", "Home", "End") or
    // "type:" and the characters typed in the editor.
    void Act(const QStringList& steps) {
        for (const QString& step : steps) {
            QApplication::setActiveWindow(Window.get());
            if (step.startsWith(QLatin1String("type:")))
                QTest::keyClicks(Editor, step.mid(5));
            else if (step == QLatin1String("F3"))
                QTest::keyClick(Editor, Qt::Key_F3);
            else if (step == QLatin1String("S-F3"))
                QTest::keyClick(Editor, Qt::Key_F3, Qt::ShiftModifier);
            else if (step == QLatin1String("Home"))
                QTest::keyClick(Editor, Qt::Key_Home, Qt::ControlModifier);
            else if (step == QLatin1String("End"))
                QTest::keyClick(Editor, Qt::Key_End, Qt::ControlModifier);
            else
                ADD_FAILURE() << "no such step: " << step.toStdString();
        }
    }

    // A count made later arrives from the event loop.
    void WaitForCount() {
        for (int i = 0; i < 500 && Log.find("counted") == std::string::npos; ++i)
            QTest::qWait(10);
    }

    TCodePageGuard Page;
    std::unique_ptr<QMainWindow> Window = std::make_unique<QMainWindow>();
    QPlainTextEdit* Editor = new QPlainTextEdit;
    EditorSearch* Search = nullptr;
    std::string Log;
};

TEST(WrapAndCount, SearchesWrapRestartAfterAnEditAndCount) {
    struct {
        const char* name;
        TCodePage page;
        QString text;
        QString findText;
        bool matchCase;
        bool wrapAround;
        QStringList steps; // from the start of the text
        const char* log;
    } cases[] = {
        {"wrap down", TCodePage::Cp932, "ab ab", "ab", false, true, {"End", "F3"},
         "found 1 1\nwrapped\ncounted 1 2\n"},
        {"wrap up", TCodePage::Cp932, "ab ab", "b", false, true, {"S-F3"}, "found 1 5\nwrapped\ncounted 2 2\n"},
        {"the only one found again", TCodePage::Utf8, "xab", "ab", false, true, {"F3", "F3"},
         "found 1 2\ncounted 1 1\nfound 1 2\nwrapped\ncounted 1 1\n"},
        {"nothing anywhere, asked twice", TCodePage::Cp932, "abc", "x", false, true, {"F3", "F3"},
         "notFound\nnotFound\n"},
        // Off: stops at the end; not run again the same way, run the other.
        {"no wrapping", TCodePage::Cp932, "ab ab", "ab", false, false, {"End", "F3", "F3", "S-F3"},
         "notFound\nfound 1 4\ncounted 2 2\n"},
        {"an edit restarts, no wrapping", TCodePage::Cp932, "ab", "ab", false, false,
         {"End", "F3", "Home", "F3", "type:z", "F3"}, "notFound\nfound 1 2\ncounted 1 1\n"},
        {"an edit restarts, wrapping", TCodePage::Utf8, "abc", "x", false, true, {"F3", "type:x", "F3"},
         "notFound\nfound 1 1\nwrapped\ncounted 1 1\n"},
        // Each search goes on one byte after the last match's start.
        {"overlapping", TCodePage::Cp932, "aaaa", "aa", false, true, {"F3", "F3", "F3", "F3"},
         "found 1 1\ncounted 1 3\nfound 1 2\ncounted 2 3\nfound 1 3\ncounted 3 3\n"
         "found 1 1\nwrapped\ncounted 1 3\n"},
        {"overlapping up", TCodePage::Utf8, "aaaa", "aa", false, true, {"End", "S-F3", "S-F3"},
         "found 1 3\ncounted 3 3\nfound 1 2\ncounted 2 3\n"},
        {"folded", TCodePage::Cp932, "Ab aB ab", "ab", false, true, {"End", "S-F3"}, "found 1 7\ncounted 3 3\n"},
        {"exact", TCodePage::Cp932, "Ab aB ab", "ab", true, true, {"F3"}, "found 1 7\ncounted 1 1\n"},
        {"folded in UTF-8", TCodePage::Utf8, u"Éa éa ÉA"_qs, u"éa"_qs, false, true, {"F3"},
         "found 1 1\ncounted 1 3\n"},
        // "ソ" is 0x83 0x5C in code page 932, "ア" 0x83 0x41: their second
        // bytes are "\" and "A", which neither the search nor the count takes.
        {"second bytes in 932", TCodePage::Cp932, u"ソ\\ソ\\"_qs, u"\\"_qs, false, true, {"F3"},
         "found 1 2\ncounted 1 2\n"},
        {"second byte letter in 932", TCodePage::Cp932, u"アaア"_qs, u"a"_qs, false, true, {"F3", "F3"},
         "found 1 2\ncounted 1 1\nfound 1 2\nwrapped\ncounted 1 1\n"},
        // A stray byte 0xA9 (the editor's stand-in U+DCA9) is found alone,
        // never as the continuation byte of "é" (0xC3 0xA9).
        {"continuation byte in UTF-8", TCodePage::Utf8, u"é"_qs + QChar(0xDCA9) + u"é"_qs, QString(QChar(0xDCA9)),
         false, true, {"F3", "F3"}, "found 1 2\ncounted 1 1\nfound 1 2\nwrapped\ncounted 1 1\n"},
    };
    for (const auto& c : cases) {
        TWindow w(c.page);
        w.Search->setWrapAround(c.wrapAround);
        w.Search->setMatchCase(c.matchCase);
        w.Editor->setPlainText(c.text);
        w.Editor->moveCursor(QTextCursor::Start);
        w.Search->setFindText(c.findText);
        w.Act(c.steps);
        EXPECT_EQ(w.Log, c.log) << c.name;
    }
}

// Nothing found leaves the caret where it was, however far the search went.
TEST(WrapAndCount, NothingAnywhereLeavesTheCaret) {
    for (const QString& key : {u"F3"_qs, u"S-F3"_qs}) {
        TWindow w(TCodePage::Cp932);
        w.Editor->setPlainText(u"one two"_qs);
        w.Editor->moveCursor(QTextCursor::Start);
        w.Editor->moveCursor(QTextCursor::NextWord);
        w.Search->setFindText(u"three"_qs);
        w.Act({key});
        EXPECT_EQ(w.Editor->textCursor().position(), 4) << key.toStdString();
        EXPECT_FALSE(w.Editor->textCursor().hasSelection());
        EXPECT_EQ(w.Search->matchCount(), -1);
    }
}

// "ab ab ab", searched once down from the start with F3.
void SearchAbFromTheStart(TWindow& w) {
    w.Editor->setPlainText(u"ab ab ab"_qs);
    w.Editor->moveCursor(QTextCursor::Start);
    w.Search->setFindText(u"ab"_qs);
    w.Act({"F3"});
}

// Counted later, as a large text is: the search reports first, an edit
// drops the count that ran, and the next search counts the new text.
TEST(WrapAndCount, CountLaterIsSupersededByAnEdit) {
    const size_t atOnce = std::exchange(TMatchCounter::AtOnceBytes, 0);
    TWindow w(TCodePage::Cp932);
    SearchAbFromTheStart(w);
    EXPECT_EQ(w.Log, "found 1 1\n");
    EXPECT_EQ(w.Search->matchCount(), -1);
    w.Act({"End", "type: ab", "F3"});
    w.WaitForCount();
    EXPECT_EQ(w.Log, "found 1 1\nfound 1 1\nwrapped\ncounted 1 4\n");
    // Once more, with no edit: the count of this search alone.
    w.Log.clear();
    w.Act({"F3"});
    w.WaitForCount();
    QTest::qWait(20); // nothing else arrives
    EXPECT_EQ(w.Log, "found 1 4\ncounted 2 4\n");
    TMatchCounter::AtOnceBytes = atOnce;
}

// A new document drops the count of the one before, waiting or running:
// nothing of it arrives, not even once the new one is edited; the next
// search counts the new text.
TEST(WrapAndCount, ANewDocumentDropsTheCount) {
    const size_t atOnce = std::exchange(TMatchCounter::AtOnceBytes, 0);
    TWindow w(TCodePage::Cp932);
    SearchAbFromTheStart(w);
    auto* fresh = new QTextDocument(w.Editor);
    fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
    fresh->setPlainText(u"x ab"_qs);
    w.Editor->setDocument(fresh);
    // Past the count's delay and its work, and after an edit.
    QTest::qWait(4 * TMatchCounter::DelayMs);
    w.Act({"End", "type: ab"});
    QTest::qWait(4 * TMatchCounter::DelayMs);
    EXPECT_EQ(w.Log, "found 1 1\n");
    EXPECT_EQ(w.Search->matchCount(), -1);
    w.Log.clear();
    w.Act({"Home", "F3"});
    w.WaitForCount();
    EXPECT_EQ(w.Log, "found 1 3\ncounted 1 2\n");
    TMatchCounter::AtOnceBytes = atOnce;
}

} // namespace

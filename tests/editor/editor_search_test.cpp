// EditorSearch worked as a user works an ordinary Qt editor window: the
// dialogs' buttons clicked, F3 pressed in the window.
#include "editor/EditorSearch.h"

#include "tests/components/DialogTestSupport.h"

#include <QAction>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace sd;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An ordinary editor window, as an adopter writes it.
class EditorSearchTest : public ::testing::Test {
protected:
    EditorSearchTest() {
        Window->setCentralWidget(Editor);
        Search = new EditorSearch(Editor);
        auto* next = new QAction(Window.get());
        next->setShortcut(Qt::Key_F3);
        QObject::connect(next, &QAction::triggered, Search, &EditorSearch::findNext);
        auto* previous = new QAction(Window.get());
        previous->setShortcut(Qt::SHIFT | Qt::Key_F3);
        QObject::connect(previous, &QAction::triggered, Search, &EditorSearch::findPrevious);
        Window->addActions({next, previous});
        QObject::connect(Search, &EditorSearch::found, [this](int line, int column) {
            Log += "found " + std::to_string(line) + " " + std::to_string(column) + "\n";
        });
        QObject::connect(Search, &EditorSearch::notFound, [this] { Log += "notFound\n"; });
        QObject::connect(Search, &EditorSearch::replaced,
                         [this](int count) { Log += "replaced " + std::to_string(count) + "\n"; });
        Window->resize(500, 300);
        Window->show();
        QApplication::setActiveWindow(Window.get());
        Editor->setFocus();
    }

    void SetText(const char* utf8) {
        Editor->setPlainText(U(utf8));
        Editor->moveCursor(QTextCursor::Start);
    }
    QString Selected() const { return Editor->textCursor().selectedText(); }
    // The user presses a key in the editor window.
    void PressInWindow(QKeyCombination key) {
        QApplication::setActiveWindow(Window.get());
        QTest::keyClick(Editor, key.key(), key.keyboardModifiers());
    }
    std::string TakeLog() { return std::exchange(Log, std::string()); }

    std::unique_ptr<QMainWindow> Window = std::make_unique<QMainWindow>();
    QPlainTextEdit* Editor = new QPlainTextEdit;
    EditorSearch* Search = nullptr;
    std::string Log;
};

TEST_F(EditorSearchTest, FindDialogButtonAndF3FindOneAfterAnother) {
    SetText("abc aa\nxaaaa");
    Search->showFindDialog();
    TFindDialogBox* dialog = Search->findDialog();
    ActivateShownWindow(dialog->DialogForm);
    TypeInto(dialog->FindCombo, "aa");
    ClickRadio(dialog->DirectionGroup, 1); // down
    ClickButton(dialog->FindNextButton);
    EXPECT_EQ(Editor->textCursor().selectionStart(), 4);
    PressInWindow(Qt::Key_F3);
    PressInWindow(Qt::Key_F3);
    PressInWindow(Qt::SHIFT | Qt::Key_F3);
    EXPECT_EQ(TakeLog(), "found 1 5\nfound 2 2\nfound 2 3\nfound 2 2\n");
    EXPECT_EQ(Search->findText(), U("aa"));
}

// "?" and "€" each find only themselves in a text where code page 932
// would turn the emoji and the euro sign into question marks.
TEST_F(EditorSearchTest, CharactersOutsideCodePage932MatchOnlyThemselves) {
    struct {
        const char* findText;
        int selectionStart; // -1: nothing found
    } cases[] = {{"?", 5}, {"€", 6}, {"😀", 2}, {"b😀", 1}, {"😁", -1}, {"〜", 7}, {"～", -1}};
    for (const auto& c : cases) {
        SetText("ab😀c?€〜");
        Search->setFindText(U(c.findText));
        const bool found = Search->findNext();
        EXPECT_EQ(found, c.selectionStart >= 0) << c.findText;
        if (found) {
            EXPECT_EQ(Editor->textCursor().selectionStart(), c.selectionStart) << c.findText;
            EXPECT_EQ(Selected(), U(c.findText));
        }
        // Nothing else: the next search down finds nothing.
        EXPECT_FALSE(Search->findNext()) << c.findText;
    }
}

// Replace all through the dialog's button changes only what matched, and
// one undo brings the old text back.
TEST_F(EditorSearchTest, ReplaceAllButtonIsOneUndoStepAndTouchesNothingElse) {
    SetText("a?😀\n€?\nA?");
    Search->setMatchCase(false);
    Search->showReplaceDialog();
    TReplaceDialogBox* dialog = Search->replaceDialog();
    ActivateShownWindow(dialog->DialogForm);
    TypeInto(dialog->FindCombo, "a?");
    TypeInto(dialog->ReplaceCombo, "!");
    ClickButton(dialog->ReplaceAllButton);
    EXPECT_EQ(Editor->toPlainText(), U("!😀\n€?\n!"));
    EXPECT_EQ(TakeLog(), "replaced 2\n");
    Editor->undo();
    EXPECT_EQ(Editor->toPlainText(), U("a?😀\n€?\nA?"));
    EXPECT_EQ(Search->replaceAll(), 2);
}

TEST_F(EditorSearchTest, ReplaceAndFindNextGoesOnInTheDialogsDirection) {
    SetText("one two one two one");
    Search->showReplaceDialog(); // picks "one" at the caret
    TReplaceDialogBox* dialog = Search->replaceDialog();
    ActivateShownWindow(dialog->DialogForm);
    EXPECT_EQ(Search->findText(), U("one"));
    TypeInto(dialog->ReplaceCombo, "1");
    ClickButton(dialog->ReplaceNextButton); // nothing selected yet: replaces at the caret, finds the next
    EXPECT_EQ(Editor->toPlainText(), U("1 two one two one"));
    EXPECT_EQ(Editor->textCursor().selectionStart(), 6);
    ClickButton(dialog->ReplaceNextButton);
    EXPECT_EQ(Editor->toPlainText(), U("1 two 1 two one"));
    EXPECT_EQ(TakeLog(), "found 1 7\nfound 1 13\n");
    EXPECT_FALSE(Search->replaceAndFindNext());
    EXPECT_EQ(Editor->toPlainText(), U("1 two 1 two 1"));
}

TEST_F(EditorSearchTest, ReadOnlyEditorIsSearchedNotChanged) {
    SetText("one one");
    Editor->setReadOnly(true);
    Search->setFindText(U("one"));
    Search->setReplaceText(U("1"));
    EXPECT_EQ(Search->replaceAll(), 0);
    EXPECT_TRUE(Search->replaceAndFindNext());
    EXPECT_EQ(Editor->toPlainText(), U("one one"));
    EXPECT_EQ(Selected(), U("one"));
}

// One history for both dialogs, in and out as QStrings, also for texts that
// code page 932 cannot hold.
TEST_F(EditorSearchTest, HistoryIsSharedAndKeptWhole) {
    Search->setFindHistory({U("😀"), U("検索")});
    EXPECT_EQ(Search->findHistory(), (QStringList{U("😀"), U("検索")}));
    SetText("x");
    Search->findDialog()->SetEOption(true);
    Search->showFindDialog();
    ActivateShownWindow(Search->findDialog()->DialogForm);
    TypeInto(Search->findDialog()->FindCombo, "new");
    PressKey(Qt::Key_Return);
    Search->showReplaceDialog();
    EXPECT_FALSE(Search->findDialog()->DialogForm->Visible());
    EXPECT_EQ(Search->replaceDialog()->FindItems->Count(), 3);
    EXPECT_EQ(Search->findHistory(), (QStringList{U("new"), U("😀"), U("検索")}));
}

// A search that found nothing is not run again the same way, until a new
// find text or case option comes through the binding.
TEST_F(EditorSearchTest, NewFindTextOrCaseOptionRestartsTheSearch) {
    SetText("Alpha beta");
    Search->setFindText(U("alpha"));
    EXPECT_FALSE(Search->findNext());
    EXPECT_FALSE(Search->findNext()); // skipped: no signal
    Search->setMatchCase(false);
    EXPECT_TRUE(Search->findNext());
    EXPECT_FALSE(Search->findNext());
    Search->setFindText(U("beta"));
    EXPECT_TRUE(Search->findNext());
    EXPECT_EQ(TakeLog(), "notFound\nfound 1 1\nnotFound\nfound 1 7\n");
    EXPECT_FALSE(Search->replaceDialog()->Division());
}

TEST_F(EditorSearchTest, OpeningOneDialogClosesTheOther) {
    Search->showFindDialog();
    EXPECT_TRUE(Search->findDialog()->DialogForm->Visible());
    Search->showReplaceDialog();
    EXPECT_FALSE(Search->findDialog()->DialogForm->Visible());
    EXPECT_TRUE(Search->replaceDialog()->DialogForm->Visible());
}

// The word at the caret is picked whole: a long word is cut at its 64th
// byte, and never inside a character that code page 932 cannot hold.
TEST_F(EditorSearchTest, PickedWordKeepsWholeCharacters) {
    const QString word = QString(60, QLatin1Char('w')) + U("😀tail");
    Editor->setPlainText(word + U(" next"));
    Editor->moveCursor(QTextCursor::Start);
    Search->showFindDialog();
    EXPECT_EQ(Search->findText(), QString(60, QLatin1Char('w')));
}

// A dialog is a transient window of the editor's window and does not keep
// the program running: closing the main window closes the last window.
TEST_F(EditorSearchTest, DialogsBelongToTheEditorsWindow) {
    Search->showReplaceDialog();
    QWidget* dialogWindow = Search->replaceDialog()->DialogForm->Widget();
    ASSERT_TRUE(dialogWindow->isVisible());
    EXPECT_EQ(dialogWindow->windowHandle()->transientParent(), Window->windowHandle());
    // Qt tells of the last window only inside its event loop; the second
    // timer ends a loop that the dialog would keep running.
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, Window.get(), &QWidget::close);
    QTimer::singleShot(5000, qApp, &QCoreApplication::quit);
    QApplication::exec();
    EXPECT_EQ(lastWindowClosed.count(), 1);
}

TEST_F(EditorSearchTest, DestroyedWithTheEditorWithADialogOpen) {
    Search->showReplaceDialog();
    QPointer<EditorSearch> search = Search;
    Window.reset();
    EXPECT_TRUE(search.isNull());
}

} // namespace

// EditorSearch worked as a user works an ordinary Qt editor window: the
// dialogs' buttons clicked, F3 pressed in the window.
#include "editor/EditorSearch.h"

#include "codepage/CodePage_p.h"
#include "editor/PlainTextBytes_p.h"
#include "tests/components/DialogTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
// Failures show the text, not its UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace sd;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An ordinary editor window, as an adopter writes it, in code page 932
// unless told otherwise.
class EditorSearchTest : public ::testing::Test {
protected:
    explicit EditorSearchTest(TCodePage page = TCodePage::Cp932) : Page(page) {
        Window->setCentralWidget(Editor);
        Search = new EditorSearch(Editor);
        // These cases follow the search that stops at the end; wrapping has its own.
        Search->setWrapAround(false);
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
        QObject::connect(Search, &EditorSearch::textTooLarge, [this] { Log += "textTooLarge\n"; });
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

    // Before the widgets and the binding, which read the code page.
    TCodePageGuard Page;
    std::unique_ptr<QMainWindow> Window = std::make_unique<QMainWindow>();
    QPlainTextEdit* Editor = new QPlainTextEdit;
    EditorSearch* Search = nullptr;
    std::string Log;
};

// The same window in either code page: the cases that hold in both.
class EditorSearchBothPagesTest : public EditorSearchTest, public ::testing::WithParamInterface<TCodePage> {
protected:
    EditorSearchBothPagesTest() : EditorSearchTest(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Pages, EditorSearchBothPagesTest,
                         ::testing::Values(TCodePage::Cp932, TCodePage::Utf8),
                         [](const auto& info) { return info.param == TCodePage::Utf8 ? "Utf8" : "Cp932"; });

class EditorSearchUtf8Test : public EditorSearchTest {
protected:
    EditorSearchUtf8Test() : EditorSearchTest(TCodePage::Utf8) {}
};

TEST_P(EditorSearchBothPagesTest, FindDialogButtonAndF3FindOneAfterAnother) {
    SetText("abc aa\nxaaaa");
    Search->showFindDialog();
    TFindDialogBox* dialog = Search->findDialog();
    ActivateShownWindow(Controls(*dialog).DialogForm);
    TypeInto(Controls(*dialog).FindCombo, "aa");
    ClickRadio(Controls(*dialog).DirectionGroup, 1); // down
    ClickButton(Controls(*dialog).FindNextButton);
    EXPECT_EQ(Editor->textCursor().selectionStart(), 4);
    PressInWindow(Qt::Key_F3);
    PressInWindow(Qt::Key_F3);
    PressInWindow(Qt::SHIFT | Qt::Key_F3);
    EXPECT_EQ(TakeLog(), "found 1 5\nfound 2 2\nfound 2 3\nfound 2 2\n");
    EXPECT_EQ(Search->findText(), U("aa"));
}

// "?" and "€" each find only themselves in a text where code page 932
// would turn the emoji and the euro sign into question marks, and where
// UTF-8 gives the emoji four bytes that "?" must never match inside.
TEST_P(EditorSearchBothPagesTest, CharactersOutsideCodePage932MatchOnlyThemselves) {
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
TEST_P(EditorSearchBothPagesTest, ReplaceAllButtonIsOneUndoStepAndTouchesNothingElse) {
    SetText("a?😀\n€?\nA?");
    Search->setMatchCase(false);
    Search->showReplaceDialog();
    TReplaceDialogBox* dialog = Search->replaceDialog();
    ActivateShownWindow(Controls(*dialog).DialogForm);
    TypeInto(Controls(*dialog).FindCombo, "a?");
    TypeInto(Controls(*dialog).ReplaceCombo, "!");
    ClickButton(Controls(*dialog).ReplaceAllButton);
    EXPECT_EQ(Editor->toPlainText(), U("!😀\n€?\n!"));
    EXPECT_EQ(TakeLog(), "replaced 2\n");
    Editor->undo();
    EXPECT_EQ(Editor->toPlainText(), U("a?😀\n€?\nA?"));
    EXPECT_EQ(Search->replaceAll(), 2);
}

// A program may set its own handlers on the dialogs the binding hands out:
// the binding goes on finding and replacing, and the program's handler runs
// after the binding's work, seeing what it did.
TEST_F(EditorSearchTest, ProgramsOwnDialogHandlersLeaveTheBindingWorking) {
    SetText("one two one");
    TFindDialogBox* find = Search->findDialog();
    TReplaceDialogBox* replace = Search->replaceDialog();
    find->OnShow = [this, find](TObject*) { Log += "program OnShow " + find->FindText() + "\n"; };
    find->OnFind = [this](TObject*) { Log += "program OnFind " + Selected().toStdString() + "\n"; };
    replace->OnReplaceAll = [this](TObject*) {
        Log += "program OnReplaceAll " + Editor->toPlainText().toStdString() + "\n";
    };

    Search->showFindDialog(); // picks "one" at the caret
    ActivateShownWindow(Controls(*find).DialogForm);
    TypeInto(Controls(*find).FindCombo, "two");
    ClickButton(Controls(*find).FindNextButton);
    EXPECT_EQ(TakeLog(), "program OnShow one\nfound 1 5\nprogram OnFind two\n");

    Search->showReplaceDialog();
    ActivateShownWindow(Controls(*replace).DialogForm);
    TypeInto(Controls(*replace).FindCombo, "one");
    TypeInto(Controls(*replace).ReplaceCombo, "1");
    ClickButton(Controls(*replace).ReplaceAllButton);
    EXPECT_EQ(Editor->toPlainText(), U("1 two 1"));
    EXPECT_EQ(TakeLog(), "replaced 2\nprogram OnReplaceAll 1 two 1\n");
}

// The program's own handler may delete the editor, and the binding and its
// dialogs with it, inside the dialog's event: they go once it is over.
TEST_F(EditorSearchTest, ProgramsOwnDialogHandlerMayDeleteTheEditor) {
    SetText("one two");
    Search->showFindDialog(); // picks "one" at the caret
    TFindDialogBox* find = Search->findDialog();
    ActivateShownWindow(Controls(*find).DialogForm);
    QPointer<QPlainTextEdit> editor = Editor;
    QPointer<EditorSearch> search = Search;
    find->OnFind = [&editor](TObject*) { delete editor.data(); };
    ClickButton(Controls(*find).FindNextButton);
    QApplication::processEvents(); // the dialogs' windows go now
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(search.isNull());
    EXPECT_EQ(TakeLog(), "found 1 1\n");
    Editor = nullptr;
}

TEST_F(EditorSearchTest, ReplaceAndFindNextGoesOnInTheDialogsDirection) {
    SetText("one two one two one");
    Search->showReplaceDialog(); // picks "one" at the caret
    TReplaceDialogBox* dialog = Search->replaceDialog();
    ActivateShownWindow(Controls(*dialog).DialogForm);
    EXPECT_EQ(Search->findText(), U("one"));
    TypeInto(Controls(*dialog).ReplaceCombo, "1");
    ClickButton(
        Controls(*dialog).ReplaceNextButton); // nothing selected yet: replaces at the caret, finds the next
    EXPECT_EQ(Editor->toPlainText(), U("1 two one two one"));
    EXPECT_EQ(Editor->textCursor().selectionStart(), 6);
    ClickButton(Controls(*dialog).ReplaceNextButton);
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
TEST_P(EditorSearchBothPagesTest, HistoryIsSharedAndKeptWhole) {
    Search->setFindHistory({U("😀"), U("検索")});
    EXPECT_EQ(Search->findHistory(), (QStringList{U("😀"), U("検索")}));
    SetText("x");
    Search->findDialog()->SetEOption(true);
    Search->showFindDialog();
    ActivateShownWindow(Controls(*Search->findDialog()).DialogForm);
    TypeInto(Controls(*Search->findDialog()).FindCombo, "new");
    PressKey(Qt::Key_Return);
    Search->showReplaceDialog();
    EXPECT_FALSE(Controls(*Search->findDialog()).DialogForm->Visible());
    EXPECT_EQ(Search->replaceDialog()->FindItems()->Count(), 3);
    EXPECT_EQ(Search->findHistory(), (QStringList{U("new"), U("😀"), U("検索")}));
}

// The two dialogs show one find history, whichever dialog the user types
// in, whichever list the program changes, and whichever dialog opens after:
// the binding's history, both lists and the signals agree.
TEST_F(EditorSearchTest, OneFindHistoryWhateverChangesItAndWhicheverDialogOpens) {
    using TStep = std::function<void(EditorSearch&)>;
    const auto user = [](bool inReplace, auto act) -> TStep {
        return [inReplace, act](EditorSearch& search) {
            if (inReplace)
                search.showReplaceDialog();
            else
                search.showFindDialog();
            TForm* form = inReplace ? Controls(*search.replaceDialog()).DialogForm
                                    : Controls(*search.findDialog()).DialogForm;
            ActivateShownWindow(form);
            act(inReplace ? Controls(*search.replaceDialog()) : Controls(*search.findDialog()));
        };
    };
    const auto enter = [](const char* text) {
        return [text](const TDialogControls& c) {
            TypeInto(c.FindCombo, text);
            PressKey(Qt::Key_Return);
        };
    };
    const TStep showFind = [](EditorSearch& search) { search.showFindDialog(); };
    const TStep showReplace = [](EditorSearch& search) { search.showReplaceDialog(); };
    struct {
        const char* change;
        std::vector<TStep> steps;
        QStringList history;
        int told;
    } cases[] = {
        {"typed in the find dialog, shown by the replace dialog",
         {user(false, enter("new")), showReplace},
         {U("new"), U("a"), U("b")},
         1},
        {"typed in the replace dialog, shown by the find dialog",
         {user(true, enter("new")), showFind},
         {U("new"), U("a"), U("b")},
         1},
        {"the program's entry in the find dialog's list once the replace dialog was used",
         {user(true, enter("r")), [](EditorSearch& s) { s.findDialog()->FindItems()->Insert(0, "prog"); },
          showFind, showReplace},
         {U("prog"), U("r"), U("a"), U("b")},
         2},
        {"the program's change to the replace dialog's list while the find dialog is open",
         {showFind, [](EditorSearch& s) { s.replaceDialog()->FindItems()->Delete(0); }, showReplace},
         {U("b")},
         1},
        {"deleted in the replace dialog, gone from the find dialog",
         {user(true,
               [](const TDialogControls& c) {
                   TypeInto(c.FindCombo, "a");
                   ClickButton(c.DeleteButton);
               }),
          showFind},
         {U("b")},
         1},
        {"cleared in the find dialog, then the replace dialog opens",
         {user(false, [](const TDialogControls& c) { ClickButton(c.ClearButton); }), showReplace},
         {},
         1},
    };
    SetText("x");
    for (const auto& c : cases) {
        auto* search = new EditorSearch(Editor);
        search->setFindHistory({U("a"), U("b")});
        QSignalSpy changed(search, &EditorSearch::findHistoryChanged);
        for (const TStep& step : c.steps) {
            step(*search);
            QApplication::processEvents(); // a list's change is told once it is over
        }
        EXPECT_EQ(search->findHistory(), c.history) << c.change;
        for (TStrings* list : {search->findDialog()->FindItems(), search->replaceDialog()->FindItems()}) {
            QStringList shown;
            for (const std::string& entry : list->Items())
                shown.append(QString::fromStdString(SystemToUtf8(entry)));
            EXPECT_EQ(shown, c.history) << c.change;
        }
        ASSERT_EQ(changed.count(), c.told) << c.change;
        if (c.told > 0) {
            EXPECT_EQ(changed.last().at(0).toStringList(), c.history) << c.change;
        }
        delete search;
    }
}

// A search that found nothing is not run again the same way, until a new
// find text or case option comes through the binding.
TEST_F(EditorSearchTest, NewFindTextOrCaseOptionRestartsTheSearch) {
    SetText("Alpha beta");
    Search->setMatchCase(true);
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
    EXPECT_TRUE(Controls(*Search->findDialog()).DialogForm->Visible());
    Search->showReplaceDialog();
    EXPECT_FALSE(Controls(*Search->findDialog()).DialogForm->Visible());
    EXPECT_TRUE(Controls(*Search->replaceDialog()).DialogForm->Visible());
}

// The word at the caret is picked whole: a long word is cut at its 64th
// byte, and never inside a character, whose bytes (a stand-in's six in code
// page 932, UTF-8's four) pass that byte.
TEST_P(EditorSearchBothPagesTest, PickedWordKeepsWholeCharacters) {
    const QString word = QString(61, QLatin1Char('w')) + U("😀tail");
    Editor->setPlainText(word + U(" next"));
    Editor->moveCursor(QTextCursor::Start);
    Search->showFindDialog();
    EXPECT_EQ(Search->findText(), QString(61, QLatin1Char('w')));
}

// A dialog is a transient window of the editor's window and does not keep
// the program running: closing the main window closes the last window.
TEST_F(EditorSearchTest, DialogsBelongToTheEditorsWindow) {
    Search->showReplaceDialog();
    QWidget* dialogWindow = Controls(*Search->replaceDialog()).DialogForm->Widget();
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

// The binding reads the editor's document, not whatever sits at the address
// of the one it read last: documents come and go until one takes the place
// of a deleted one that the binding had read, and that one is read afresh.
TEST_F(EditorSearchTest, NewDocumentInThePlaceOfADeletedOneIsReadAfresh) {
    const auto newDocument = [](const char* utf8) {
        auto* document = new QTextDocument;
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
        document->setPlainText(U(utf8));
        return document;
    };
    auto* spare = new QTextDocument(Editor);
    spare->setDocumentLayout(new QPlainTextDocumentLayout(spare));
    QTextDocument* document = newDocument("old old old");
    Editor->setDocument(document);
    Search->setFindText(U("old"));
    Search->setReplaceText(U("new"));
    int reused = 0;
    for (int round = 0; round < 10; ++round) {
        Editor->moveCursor(QTextCursor::Start);
        ASSERT_TRUE(Search->findNext()) << round; // the binding reads this document
        const void* read = document;
        for (int tries = 0; tries < 100 && (tries == 0 || document != read); ++tries) {
            Editor->setDocument(spare);
            delete document;
            document = newDocument("an old one");
            Editor->setDocument(document);
        }
        reused += document == read;
        Editor->moveCursor(QTextCursor::Start);
        ASSERT_TRUE(Search->findNext()) << round;
        EXPECT_EQ(Editor->textCursor().selectionStart(), 3) << round;
        EXPECT_EQ(Search->replaceAll(), 1) << round;
        EXPECT_EQ(Editor->toPlainText(), U("an new one")) << round;
        document->setPlainText(U("old old old"));
    }
    // A document set again after another was read is read again too.
    Editor->setDocument(spare);
    EXPECT_EQ(Search->replaceAll(), 0);
    document->setPlainText(U("old"));
    Editor->setDocument(document);
    EXPECT_EQ(Search->replaceAll(), 1);
    EXPECT_EQ(Editor->toPlainText(), U("new"));
    Editor->setDocument(spare);
    delete document;
    // Under AddressSanitizer nothing is reused; elsewhere the rounds above
    // did meet the fault.
    RecordProperty("reused", reused);
}

// A line break in the editor is one unit: "\n" or "\r\n" finds a whole
// break; "\r" is half of one and finds nothing, and changes nothing.
TEST_P(EditorSearchBothPagesTest, LineBreakInTheFindTextMatchesWholeBreaksOnly) {
    struct {
        const char* findText;
        int hits;
        const char* afterReplaceAll; // replacement "+"
    } cases[] = {{"\r", 0, "one\ntwo\nthree"},
                 {"\n", 2, "one+two+three"},
                 {"e\r", 0, "one\ntwo\nthree"},
                 {"\r\n", 2, "one+two+three"},
                 {"o\r\nt", 1, "one\ntw+hree"}};
    for (const auto& c : cases) {
        SetText("one\ntwo\nthree");
        Search->setFindText(U(c.findText));
        Search->setReplaceText(U("+"));
        int hits = 0;
        while (hits < 10 && Search->findNext()) {
            ++hits;
            // A whole break selected reads as one paragraph separator.
            EXPECT_FALSE(Selected().isEmpty()) << c.findText;
            EXPECT_TRUE(Selected().contains(QChar::ParagraphSeparator)) << c.findText;
        }
        EXPECT_EQ(hits, c.hits) << c.findText;
        EXPECT_EQ(Search->replaceAll(), c.hits) << c.findText;
        EXPECT_EQ(Editor->toPlainText(), U(c.afterReplaceAll)) << c.findText;
        // Nothing replaced, no undo step.
        EXPECT_EQ(Editor->document()->isUndoAvailable(), c.hits > 0) << c.findText;
    }
}

// The find dialog's text is the binding's only find text: replacing, from
// the program or the replace dialog, uses it, not what the replace dialog
// held before.
TEST_F(EditorSearchTest, ReplacingUsesTheFindTextTypedLast) {
    const std::function<void()> replaceCalls[] = {
        [this] { EXPECT_EQ(Search->replaceAll(), 2); },
        [this] {
            QTextCursor cursor = Editor->textCursor();
            cursor.setPosition(6);
            cursor.setPosition(12, QTextCursor::KeepAnchor); // the first banana
            Editor->setTextCursor(cursor);
            EXPECT_TRUE(Search->replaceAndFindNext());
            EXPECT_FALSE(Search->replaceAndFindNext());
        },
    };
    for (const auto& replace : replaceCalls) {
        SetText("apple banana apple banana");
        Editor->moveCursor(QTextCursor::End); // nothing to pick
        Search->showReplaceDialog();
        ActivateShownWindow(Controls(*Search->replaceDialog()).DialogForm);
        TypeInto(Controls(*Search->replaceDialog()).FindCombo, "apple");
        TypeInto(Controls(*Search->replaceDialog()).ReplaceCombo, "X");
        Search->showFindDialog();
        ActivateShownWindow(Controls(*Search->findDialog()).DialogForm);
        TypeInto(Controls(*Search->findDialog()).FindCombo, "banana");
        EXPECT_EQ(Search->findText(), U("banana"));
        replace();
        EXPECT_EQ(Editor->toPlainText(), U("apple X apple X"));
    }
}

// After "not found", a new find text searches again: typed and searched with
// the button, with Enter or by the program, or picked when the dialog opens.
TEST_F(EditorSearchTest, NewFindTextAfterNotFoundSearchesAgain) {
    const std::function<void(TFindDialogBox*)> searches[] = {
        [](TFindDialogBox* dialog) { ClickButton(Controls(*dialog).FindNextButton); },
        [](TFindDialogBox*) { PressKey(Qt::Key_Return); },
        [this](TFindDialogBox*) { Search->findNext(); },
    };
    TFindDialogBox* dialog = Search->findDialog();
    for (const auto& search : searches) {
        SetText("alpha beta");
        Search->showFindDialog();
        ActivateShownWindow(Controls(*dialog).DialogForm);
        TypeInto(Controls(*dialog).FindCombo, "gamma");
        search(dialog);
        TypeInto(Controls(*dialog).FindCombo, "beta");
        search(dialog);
        EXPECT_EQ(TakeLog(), "notFound\nfound 1 7\n");
    }
    // Picked: the caret on "alpha" when the dialog opens.
    Search->setFindText(U("gamma"));
    EXPECT_FALSE(Search->findNext());
    dialog->Close();
    Editor->moveCursor(QTextCursor::Start);
    Search->showFindDialog();
    EXPECT_EQ(Search->findText(), U("alpha"));
    EXPECT_TRUE(Search->findNext());
    EXPECT_EQ(TakeLog(), "notFound\nfound 1 1\n");
}

// The editor may go at any moment, in a slot of the binding's own signals
// too; the binding then answers false or 0 and touches nothing that is gone.
TEST_F(EditorSearchTest, EditorDeletedInASlotOrBeforeACall) {
    struct {
        const char* name;
        std::function<void(EditorSearch*)> call;
    } calls[] = {
        {"findNext", [](EditorSearch* search) { search->findNext(); }},
        {"findPrevious", [](EditorSearch* search) { search->findPrevious(); }},
        {"replaceAndFindNext", [](EditorSearch* search) { search->replaceAndFindNext(); }},
        {"replaceAll", [](EditorSearch* search) { search->replaceAll(); }},
        {"find button",
         [](EditorSearch* search) { ClickButton(Controls(*search->findDialog()).FindNextButton); }},
        // Only the press: the release would go to a combo box that is gone.
        {"Enter", [](EditorSearch*) { QTest::keyPress(FocusWidget(), Qt::Key_Return); }},
        {"replace button",
         [](EditorSearch* search) { ClickButton(Controls(*search->replaceDialog()).ReplaceNextButton); }},
        {"replace all button",
         [](EditorSearch* search) { ClickButton(Controls(*search->replaceDialog()).ReplaceAllButton); }},
    };
    for (const char* text : {"one two one", "none"}) {
        for (const auto& c : calls) {
            auto* editor = new QPlainTextEdit(Window.get());
            Window->setCentralWidget(editor);
            editor->setPlainText(U(text));
            auto* search = new EditorSearch(editor);
            search->setFindText(U("one"));
            search->setReplaceText(U("1"));
            if (std::string(c.name).find("replace ") == 0)
                search->showReplaceDialog();
            else
                search->showFindDialog();
            ActivateShownWindow(Controls(*search->findDialog()).DialogForm);
            ActivateShownWindow(Controls(*search->replaceDialog()).DialogForm);
            QPointer<QPlainTextEdit> guard = editor;
            const auto deleteEditor = [&guard] { delete guard.data(); };
            QObject::connect(search, &EditorSearch::found, deleteEditor);
            QObject::connect(search, &EditorSearch::notFound, deleteEditor);
            QObject::connect(search, &EditorSearch::replaced, deleteEditor);
            QPointer<EditorSearch> searchGuard = search;
            c.call(search);
            QApplication::processEvents(); // the dialogs' windows go now
            EXPECT_TRUE(guard.isNull()) << c.name << " in " << text;
            EXPECT_TRUE(searchGuard.isNull()) << c.name << " in " << text;
            delete guard.data();
        }
    }
    Editor = nullptr;

    // The binding outlives its editor.
    auto* editor = new QPlainTextEdit;
    editor->setPlainText(U("one"));
    auto search = std::make_unique<EditorSearch>(editor);
    search->setParent(nullptr);
    search->showReplaceDialog();
    delete editor;
    search->setFindText(U("one"));
    search->setReplaceText(U("1"));
    search->setMatchCase(false);
    search->showFindDialog();
    EXPECT_FALSE(search->findNext());
    EXPECT_FALSE(search->findPrevious());
    EXPECT_FALSE(search->replaceAndFindNext());
    EXPECT_EQ(search->replaceAll(), 0);
    EXPECT_EQ(search->findText(), U("one"));
    EXPECT_EQ(search->replaceText(), U("1"));
    EXPECT_FALSE(search->matchCase());
}

// ---- A Qt program's binding: slots, properties, defaults, the column, the
// dialog's place

// The actions are slots and the texts and options properties: a program
// reaches them by name, as QML, scripts and SLOT() connections do.
TEST_F(EditorSearchTest, ActionsAreSlotsAndOptionsProperties) {
    SetText("one Two two");
    EXPECT_TRUE(Search->setProperty("findText", U("two")));
    bool result = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(Search, "findNext", Q_RETURN_ARG(bool, result)));
    EXPECT_TRUE(result);
    EXPECT_EQ(Editor->textCursor().selectionStart(), 4); // case ignored: Two
    EXPECT_TRUE(Search->setProperty("matchCase", true));
    EXPECT_TRUE(Search->matchCase());
    ASSERT_TRUE(QMetaObject::invokeMethod(Search, "findNext"));
    EXPECT_EQ(Editor->textCursor().selectionStart(), 8);
    EXPECT_EQ(TakeLog(), "found 1 5\nfound 1 9\n");

    QAction replaceAction;
    ASSERT_TRUE(QObject::connect(&replaceAction, SIGNAL(triggered()), Search, SLOT(showReplaceDialog())));
    replaceAction.trigger();
    EXPECT_TRUE(Controls(*Search->replaceDialog()).DialogForm->Visible());
    Search->setProperty("replaceText", U("2"));
    ASSERT_TRUE(QMetaObject::invokeMethod(Search, "replaceAll"));
    EXPECT_EQ(Editor->toPlainText(), U("one Two 2"));
    Search->setProperty("findHistory", QStringList{U("a")});
    Search->setProperty("replaceHistory", QStringList{U("b"), U("c")});
    EXPECT_EQ(Search->property("findHistory").toStringList(), QStringList{U("a")});
    EXPECT_EQ(Search->property("replaceHistory").toStringList(), (QStringList{U("b"), U("c")}));
}

// A new binding ignores case and keeps what the user searches for: Enter in
// either field and the find button add the text to their lists.
TEST_F(EditorSearchTest, NewBindingIgnoresCaseAndKeepsWhatIsSearched) {
    EXPECT_FALSE(Search->matchCase());
    for (bool option : {Search->findDialog()->Division(), Search->replaceDialog()->Division()})
        EXPECT_FALSE(option);
    for (bool option : {Search->findDialog()->EOption(), Search->findDialog()->FOption(),
                        Search->replaceDialog()->EOption(), Search->replaceDialog()->FOption()})
        EXPECT_TRUE(option);
    SetText("x Alpha beta");
    Search->showFindDialog();
    TFindDialogBox* find = Search->findDialog();
    ActivateShownWindow(Controls(*find).DialogForm);
    TypeInto(Controls(*find).FindCombo, "alpha");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(Selected(), U("Alpha"));
    TypeInto(Controls(*find).FindCombo, "beta");
    ClickButton(Controls(*find).FindNextButton);
    EXPECT_EQ(Search->findHistory(), (QStringList{U("beta"), U("alpha")}));

    Search->showReplaceDialog();
    TReplaceDialogBox* replace = Search->replaceDialog();
    ActivateShownWindow(Controls(*replace).DialogForm);
    TypeInto(Controls(*replace).ReplaceCombo, "gamma");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(Search->replaceHistory(), QStringList{U("gamma")});
    // Unchecked by the user, the options stay off.
    ClickCheck(Controls(*replace).EnterAddCheck);
    TypeInto(Controls(*replace).ReplaceCombo, "delta");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(Search->replaceHistory(), QStringList{U("gamma")});
}

// A history entry holds no line break: the find button adds the find text
// without it, and the dialog goes on showing the whole find text, which the
// next search still looks for.
TEST_P(EditorSearchBothPagesTest, FindTextWithALineBreakStaysWholeBesideItsEntry) {
    SetText("a\nb a\nb");
    Search->showFindDialog();
    TFindDialogBox* find = Search->findDialog();
    ActivateShownWindow(Controls(*find).DialogForm);
    Search->setFindText(U("a\nb")); // restarts at the caret
    const std::string shown = find->FindText();
    ClickButton(Controls(*find).FindNextButton);
    ClickButton(Controls(*find).FindNextButton);
    EXPECT_EQ(Search->findHistory(), QStringList{U("ab")});
    EXPECT_EQ(find->FindText(), shown);
    EXPECT_EQ(Search->findText(), U("a\nb"));
    EXPECT_EQ(TakeLog(), "found 1 1\nfound 2 3\n");
}

// The binding's dialogs keep the desktop's manners: Esc closes, Return in
// either field finds the next occurrence.
TEST_F(EditorSearchTest, DialogsKeepTheDesktopsManners) {
    EXPECT_TRUE(Search->findDialog()->DesktopManners());
    EXPECT_TRUE(Search->replaceDialog()->DesktopManners());
    SetText("x one two");
    Search->showReplaceDialog();
    TReplaceDialogBox* replace = Search->replaceDialog();
    ActivateShownWindow(Controls(*replace).DialogForm);
    TypeInto(Controls(*replace).FindCombo, "two");
    TypeInto(Controls(*replace).ReplaceCombo, "2");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(Selected(), U("two"));
    EXPECT_EQ(Editor->toPlainText(), U("x one two")); // found, not replaced
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(Controls(*replace).DialogForm->Visible());
    EXPECT_EQ(TakeLog(), "found 1 7\n");
}

// Each property's signal goes out once for each change, with the new value,
// whether the user made it in a dialog or the program did; a change to the
// same value sends nothing.
TEST_F(EditorSearchTest, EachPropertySignalsOncePerChange) {
    SetText("Alpha beta");
    Editor->moveCursor(QTextCursor::End); // nothing to pick
    TFindDialogBox* find = Search->findDialog();
    TReplaceDialogBox* replace = Search->replaceDialog();
    QSignalSpy findText(Search, &EditorSearch::findTextChanged);
    QSignalSpy replaceText(Search, &EditorSearch::replaceTextChanged);
    QSignalSpy matchCase(Search, &EditorSearch::matchCaseChanged);
    QSignalSpy findHistory(Search, &EditorSearch::findHistoryChanged);
    QSignalSpy replaceHistory(Search, &EditorSearch::replaceHistoryChanged);
    QSignalSpy* spies[] = {&findText, &replaceText, &matchCase, &findHistory, &replaceHistory};
    const char* const names[] = {"findText", "replaceText", "matchCase", "findHistory", "replaceHistory"};
    const auto user = [](auto* dialog, auto act) {
        return [dialog, act] {
            dialog->Execute();
            ActivateShownWindow(Controls(*dialog).DialogForm);
            act(Controls(*dialog));
        };
    };
    struct {
        const char* change;
        std::function<void()> make;
        int counts[5]; // findText, replaceText, matchCase, findHistory, replaceHistory
    } cases[] = {
        {"program find text", [this] { Search->setFindText(U("al")); }, {1, 0, 0, 0, 0}},
        {"the same find text", [this] { Search->setFindText(U("al")); }, {0, 0, 0, 0, 0}},
        // Two keys after the selection: "b", "be".
        {"typed find text",
         user(find, [](const TDialogControls& c) { TypeInto(c.FindCombo, "be"); }),
         {2, 0, 0, 0, 0}},
        {"Enter in the find field", [] { PressKey(Qt::Key_Return); }, {0, 0, 0, 1, 0}},
        {"find button, the entry on top already",
         user(find, [](const TDialogControls& c) { ClickButton(c.FindNextButton); }),
         {0, 0, 0, 0, 0}},
        {"case box", user(find, [](const TDialogControls& c) { ClickCheck(c.CaseCheck); }), {0, 0, 1, 0, 0}},
        {"program case option", [this] { Search->setMatchCase(false); }, {0, 0, 1, 0, 0}},
        {"the same case option", [this] { Search->setMatchCase(false); }, {0, 0, 0, 0, 0}},
        {"program replacement", [this] { Search->setReplaceText(U("y")); }, {0, 1, 0, 0, 0}},
        {"typed replacement",
         user(replace, [](const TDialogControls& c) { TypeInto(c.ReplaceCombo, "x"); }),
         {0, 1, 0, 0, 0}},
        {"Enter in the replace field", [] { PressKey(Qt::Key_Return); }, {0, 0, 0, 0, 1}},
        {"delete button on the find history",
         user(replace,
              [](const TDialogControls& c) {
                  QTest::mouseClick(c.FindCombo->EditWidget(), Qt::LeftButton);
                  ClickButton(c.DeleteButton);
              }),
         {1, 0, 0, 1, 0}}, // the emptied field is a find text too
        {"program find history", [this] { Search->setFindHistory({U("h")}); }, {0, 0, 0, 1, 1}},
        {"program replace history", [this] { Search->setReplaceHistory({U("r")}); }, {0, 0, 0, 0, 1}},
        {"the same replace history", [this] { Search->setReplaceHistory({U("r")}); }, {0, 0, 0, 0, 0}},
        // The replace dialog was used last; the program works the dialogs'
        // own properties, which fire no dialog event.
        {"program entry in the find dialog's list",
         [find] { find->FindItems()->Insert(0, "p"); },
         {0, 0, 0, 1, 0}},
        {"program replacement in the replace dialog",
         [replace] { replace->SetReplaceText("z"); },
         {0, 1, 0, 0, 0}},
        {"program case option in the replace dialog",
         [replace] { replace->SetDivision(true); },
         {0, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        for (QSignalSpy* spy : spies)
            spy->clear();
        c.make();
        QApplication::processEvents(); // a list's change is told once it is over
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(spies[i]->count(), c.counts[i]) << c.change << ": " << names[i];
            if (c.counts[i] > 0) {
                EXPECT_EQ(spies[i]->last().at(0), Search->property(names[i])) << c.change << ": " << names[i];
            }
        }
    }
}

// The column counts as the editor's cursor does: UTF-16 units from the line's
// start, in either code page.
TEST_P(EditorSearchBothPagesTest, FoundColumnCountsAsTheCursor) {
    struct {
        const char* text;
        const char* findText;
        const char* log;
    } cases[] = {
        {"日本語abc", "a", "found 1 4\n"},
        {"x\nnaïve café 😀 日本語 target", "target", "found 2 19\n"},
    };
    for (const auto& c : cases) {
        SetText(c.text);
        Search->setFindText(U(c.findText));
        ASSERT_TRUE(Search->findNext()) << c.text;
        QTextCursor start = Editor->textCursor();
        start.setPosition(start.selectionStart());
        const std::string log = TakeLog();
        EXPECT_EQ(log, c.log) << c.text;
        EXPECT_EQ(log, "found " + std::to_string(start.blockNumber() + 1) + " " +
                           std::to_string(start.positionInBlock() + 1) + "\n")
            << c.text;
    }
}

// An occurrence found under the open dialog comes into sight: the dialog
// moves the least distance, above or below it, on the screen. A dialog the
// user put elsewhere stays there while it covers nothing.
TEST_F(EditorSearchTest, DialogMovesOffTheOccurrenceItWouldCover) {
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines.append(QString(60, QLatin1Char('.')));
    Editor->setPlainText(lines.join(QLatin1Char('\n')));
    Editor->moveCursor(QTextCursor::Start);
    Search->showFindDialog();
    TFindDialogBox* find = Search->findDialog();
    ActivateShownWindow(Controls(*find).DialogForm);
    QWidget* dialog = Controls(*find).DialogForm->Widget();
    const auto matchRect = [this] {
        QTextCursor start = Editor->textCursor();
        QTextCursor end = start;
        start.setPosition(start.selectionStart());
        end.setPosition(end.selectionEnd());
        const QRect local = Editor->cursorRect(start).united(Editor->cursorRect(end));
        return QRect(Editor->viewport()->mapToGlobal(local.topLeft()), local.size());
    };
    // "target" where the dialog's middle lies over the text.
    QTextCursor under =
        Editor->cursorForPosition(Editor->viewport()->mapFromGlobal(dialog->frameGeometry().center()));
    under.insertText(U("target"));
    Editor->moveCursor(QTextCursor::Start);
    const QRect before = dialog->frameGeometry();
    TypeInto(Controls(*find).FindCombo, "target");
    ClickButton(Controls(*find).FindNextButton);
    ASSERT_EQ(Selected(), U("target"));
    const QRect match = matchRect();
    const QRect after = dialog->frameGeometry();
    ASSERT_TRUE(before.intersects(match));
    EXPECT_FALSE(after.intersects(match));
    EXPECT_TRUE(dialog->screen()->availableGeometry().contains(after));
    EXPECT_EQ(after.left(), before.left());
    EXPECT_EQ(after.size(), before.size());
    // The least distance: right above or right below.
    EXPECT_TRUE(after.bottom() + 1 == match.top() || after.top() == match.bottom() + 1)
        << after.top() << ".." << after.bottom() << " by " << match.top() << ".." << match.bottom();
    const int moved = std::abs(after.top() - before.top());
    EXPECT_LE(moved, std::min(std::abs(match.top() - before.height() - before.top()),
                              std::abs(match.bottom() + 1 - before.top())));

    // Put aside by the user, over the first lines; found on the last line
    // shown, the occurrence is not under it.
    dialog->move(dialog->pos() + QPoint(0, 0 - after.top()));
    const QRect aside = dialog->frameGeometry();
    QTextCursor last = Editor->cursorForPosition(QPoint(10, Editor->viewport()->height() - 5));
    last.insertText(U("target"));
    Editor->moveCursor(QTextCursor::Start);
    ClickButton(Controls(*find).FindNextButton);
    ClickButton(Controls(*find).FindNextButton);
    ASSERT_EQ(Selected(), U("target"));
    ASSERT_FALSE(aside.intersects(matchRect()));
    EXPECT_EQ(dialog->frameGeometry(), aside);
}

// ---- UTF-8

// With case off, what the user types in the find dialog finds every letter
// that folds as it does (café for CAFÉ, д for Д); "?" never finds a part of
// an emoji. The column counts the editor's units, an emoji two.
TEST_F(EditorSearchUtf8Test, FindDialogFoldsLettersAndFindsOnlyWholeCharacters) {
    struct {
        const char* text;
        const char* typed;
        bool matchCase;
        int selectionStart; // -1: nothing found
        const char* selected;
        const char* log;
    } cases[] = {
        {"Ein café, CAFÉ", "CAFÉ", false, 4, "café", "found 1 5\n"},
        {"Ein café, CAFÉ", "CAFÉ", true, 10, "CAFÉ", "found 1 11\n"},
        {"Ура, дом", "Д", false, 5, "д", "found 1 6\n"},
        {"Ура, дом", "Д", true, -1, "", "notFound\n"},
        {"😀 ok?", "?", false, 5, "?", "found 1 6\n"},
        {"😀😀\n😀", "?", false, -1, "", "notFound\n"},
        {"😀😀\n😀", "?", true, -1, "", "notFound\n"},
    };
    TFindDialogBox* dialog = Search->findDialog();
    for (const auto& c : cases) {
        SetText(c.text);
        Search->showFindDialog();
        ActivateShownWindow(Controls(*dialog).DialogForm);
        TypeInto(Controls(*dialog).FindCombo, c.typed);
        if (Controls(*dialog).CaseCheck->Checked() != c.matchCase)
            ClickCheck(Controls(*dialog).CaseCheck);
        ClickRadio(Controls(*dialog).DirectionGroup, 1); // down, from the start
        TakeLog();
        ClickButton(Controls(*dialog).FindNextButton);
        EXPECT_EQ(TakeLog(), c.log) << c.text << " / " << c.typed;
        if (c.selectionStart >= 0) {
            EXPECT_EQ(Editor->textCursor().selectionStart(), c.selectionStart) << c.text << " / " << c.typed;
            EXPECT_EQ(Selected(), U(c.selected)) << c.text << " / " << c.typed;
        }
        dialog->Close();
    }
}

// Replace all of "É" with case off, typed in the replace dialog, replaces
// the two É and é and nothing else, and one undo brings the text back.
TEST_F(EditorSearchUtf8Test, ReplaceAllFoldsAndIsOneUndoStep) {
    SetText("café CAFÉ ÈÊ 😀");
    Editor->moveCursor(QTextCursor::End);
    Search->showReplaceDialog();
    TReplaceDialogBox* dialog = Search->replaceDialog();
    ActivateShownWindow(Controls(*dialog).DialogForm);
    TypeInto(Controls(*dialog).FindCombo, "É");
    TypeInto(Controls(*dialog).ReplaceCombo, "e");
    if (Controls(*dialog).CaseCheck->Checked())
        ClickCheck(Controls(*dialog).CaseCheck);
    ClickButton(Controls(*dialog).ReplaceAllButton);
    EXPECT_EQ(Editor->toPlainText(), U("cafe CAFe ÈÊ 😀"));
    EXPECT_EQ(TakeLog(), "replaced 2\n");
    Editor->undo();
    EXPECT_EQ(Editor->toPlainText(), U("café CAFÉ ÈÊ 😀"));
    EXPECT_FALSE(Editor->document()->isUndoAvailable());
}

// "é" typed on the keyboard enters the find dialog's edit, and finds.
TEST_F(EditorSearchUtf8Test, TypedAccentedLetterEntersTheFindDialog) {
    SetText("Crème brûlée");
    Editor->moveCursor(QTextCursor::End);
    Search->showFindDialog();
    TFindDialogBox* dialog = Search->findDialog();
    ActivateShownWindow(Controls(*dialog).DialogForm);
    QTest::mouseClick(Controls(*dialog).FindCombo->EditWidget(), Qt::LeftButton);
    // QTest::keyClicks takes ASCII only: the key of é goes with its text.
    QTest::keyClick(FocusWidget(), Qt::Key_L);
    QTest::sendKeyEvent(QTest::Click, FocusWidget(), Qt::Key_Eacute, U("é"), Qt::NoModifier);
    EXPECT_EQ(Controls(*dialog).FindCombo->Text(), "lé");
    EXPECT_EQ(static_cast<QLineEdit*>(Controls(*dialog).FindCombo->EditWidget())->text(), U("lé"));
    EXPECT_EQ(Search->findText(), U("lé"));
    ClickRadio(Controls(*dialog).DirectionGroup, 0); // up, from the end
    ClickButton(Controls(*dialog).FindNextButton);
    EXPECT_EQ(Selected(), U("lé"));
    EXPECT_EQ(TakeLog(), "found 1 10\n");
}

// Past the limit of 32-bit positions (lowered here to 60 bytes) a text is
// refused with textTooLarge, never searched at a wrong place, and the editor
// goes on working: typing past the limit and back.
TEST_F(EditorSearchTest, TextPastTheLimitIsRefusedAndEditsGoOn) {
    struct TLimit {
        TLimit() { TPlainTextBytes::ByteLimit = 60; }
        ~TLimit() { TPlainTextBytes::ByteLimit = TPlainTextBytes::MaxByteLimit; }
    } limit;
    SetText("x€€€€€€€€€"); // 1 + 9 * 6 bytes
    Search->setFindText(U("x"));
    Search->setReplaceText(U("y"));
    EXPECT_TRUE(Search->findNext());
    Editor->moveCursor(QTextCursor::End);
    TypeText("€"); // 61 bytes
    const std::function<bool()> calls[] = {
        [this] { return Search->findNext(); },
        [this] { return Search->findPrevious(); },
        [this] { return Search->replaceAndFindNext(); },
        [this] { return Search->replaceAll() != 0; },
        [this] { return ClickButton(Controls(*Search->findDialog()).FindNextButton), false; },
    };
    Search->showFindDialog();
    EXPECT_EQ(Search->findText(), U("x")); // nothing picked
    ActivateShownWindow(Controls(*Search->findDialog()).DialogForm);
    TakeLog();
    for (const auto& call : calls) {
        EXPECT_FALSE(call());
        EXPECT_EQ(TakeLog(), "textTooLarge\n");
    }
    EXPECT_EQ(Editor->toPlainText(), U("x€€€€€€€€€€"));
    // Back under the limit, at the editor's end, with the keyboard.
    Editor->setFocus();
    QApplication::setActiveWindow(Window.get());
    QTest::keyClick(Editor, Qt::Key_Backspace);
    EXPECT_EQ(Editor->toPlainText(), U("x€€€€€€€€€"));
    // A replacement that would pass the limit is refused too.
    Search->setReplaceText(U("€€"));
    EXPECT_EQ(Search->replaceAll(), 0);
    EXPECT_EQ(Editor->toPlainText(), U("x€€€€€€€€€"));
    Editor->moveCursor(QTextCursor::Start);
    EXPECT_FALSE(Search->replaceAndFindNext());
    EXPECT_EQ(TakeLog(), "textTooLarge\ntextTooLarge\n");
    Search->setReplaceText(U("y"));
    EXPECT_EQ(Search->replaceAll(), 1);
    EXPECT_EQ(Editor->toPlainText(), U("y€€€€€€€€€"));
}

} // namespace

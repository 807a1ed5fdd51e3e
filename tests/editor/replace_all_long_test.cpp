// A replace-all long enough to show its progress: the window goes on
// living, the user's keys do not reach the text, Cancel leaves the text and
// its undo steps as they were, and the end is what a short replace-all
// makes, as one undo step. The run is made long by lowering its knobs, so a
// text of a few hundred kilobytes goes through every slice.
#include "editor/EditorSearch.h"

#include "codepage/CodePage_p.h"
#include "editor/ReplaceAllRun_p.h"
#include "tests/components/DialogTestSupport.h"

#include <QMainWindow>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <utility>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace sd;

namespace {

struct TReplaceCase {
    const char* name;
    TCodePage page;
    const char* findText;
    const char* replaceText;
    bool matchCase;
};

// A trail byte of "ソ" is "\" in code page 932; "é" folds to "É" in UTF-8;
// "x\n" joins lines and so changes the blocks' numbering.
const TReplaceCase Cases[] = {
    {"Cp932TrailByte", TCodePage::Cp932, "\\", "//", true},
    {"Utf8Folded", TCodePage::Utf8, "é", "E", false},
    {"Cp932JoinsLines", TCodePage::Cp932, "x\n", "; ", true},
};

// Lines that the cases hit once or twice each, and some they leave alone;
// in the middle, a line of 300 KB that none of them hits, the text between
// two occurrences that the run reads a piece at a time.
QString LongText(int lines = 12000, bool longLine = true) {
    QString text;
    for (int line = 0; line < lines; ++line) {
        if (longLine && line == lines / 2)
            text += QString::fromUtf8("ソ 日本 😀 abc ").repeated(300 * 1024 / 20) + QStringLiteral("\n");
        if (line % 7 == 3)
            text += QStringLiteral("%1 untouched line\n").arg(line);
        else
            text += QString::fromUtf8("%1 café CAFÉ ソ\\ 😀 x\n").arg(line);
    }
    return text + QStringLiteral("end");
}

// The progress dialog on screen, if any.
QProgressDialog* ShownProgressDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Counts the paints of progress dialogs while it lives.
struct TPaintCounter : QObject {
    TPaintCounter() { qApp->installEventFilter(this); }
    ~TPaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<QProgressDialog*>(object))
            ++Count;
        return false;
    }
    int Count = 0;
};

class ReplaceAllLongTest : public ::testing::TestWithParam<TReplaceCase> {
protected:
    ReplaceAllLongTest() : Page(GetParam().page) {
        Window->setCentralWidget(Editor);
        Search = new EditorSearch(Editor);
        Window->resize(500, 300);
        Window->show();
        QApplication::setActiveWindow(Window.get());
        Editor->setPlainText(LongText());
        Original = Editor->toPlainText();
        // An undo step of the user's before the replace-all.
        Editor->setFocus();
        QTest::keyClick(Editor, Qt::Key_Z);
        Before = Editor->toPlainText();
        Search->setFindText(QString::fromUtf8(GetParam().findText));
        Search->setReplaceText(QString::fromUtf8(GetParam().replaceText));
        Search->setMatchCase(GetParam().matchCase);
        Search->showReplaceDialog();
        ActivateShownWindow(Controls(*Search->replaceDialog()).DialogForm);
    }
    ~ReplaceAllLongTest() override { Long(false); }

    // What a short replace-all makes of the text, and its count; the text
    // is then taken back.
    std::pair<QString, int> ShortResult() {
        QSignalSpy replaced(Search, &EditorSearch::replaced);
        ClickReplaceAll();
        EXPECT_EQ(replaced.count(), 1);
        const QString after = Editor->toPlainText();
        Editor->undo();
        EXPECT_EQ(Editor->toPlainText(), Before);
        return {after, replaced.value(0).value(0).toInt()};
    }

    void Long(bool on) {
        static const int longAfterMs = TReplaceAllRun::LongAfterMs;
        static const int sliceMs = TReplaceAllRun::SliceMs;
        static const size_t wholeTextBytes = TReplaceAllRun::WholeTextBytes;
        TReplaceAllRun::LongAfterMs = on ? 0 : longAfterMs;
        TReplaceAllRun::SliceMs = on ? 0 : sliceMs;
        TReplaceAllRun::WholeTextBytes = on ? 0 : wholeTextBytes;
    }

    void ClickReplaceAll() { ClickButton(Controls(*Search->replaceDialog()).ReplaceAllButton); }

    static QProgressDialog* ShownProgress() { return ShownProgressDialog(); }

    TCodePageGuard Page;
    std::unique_ptr<QMainWindow> Window = std::make_unique<QMainWindow>();
    QPlainTextEdit* Editor = new QPlainTextEdit;
    EditorSearch* Search = nullptr;
    QString Original;
    QString Before;
};

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllLongTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ReplaceAllLongTest, WindowLivesAndTheEndIsTheShortOnesInOneUndoStep) {
    const auto [expected, count] = ShortResult();
    ASSERT_GT(count, 1000);
    Long(true);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    bool dialogShown = false;
    bool modal = false;
    QObject::connect(Search, &EditorSearch::progress, [&](int) {
        if (QProgressDialog* dialog = ShownProgress()) {
            dialogShown = true;
            modal = dialog->windowModality() == Qt::WindowModal && dialog->parentWidget() == Window.get();
        }
        // The user types into the editor meanwhile: nothing reaches the text.
        QTest::keyClick(Editor, Qt::Key_Q);
    });
    // The progress dialog is painted while the run goes on, again as its
    // value moves.
    TPaintCounter paints;
    QSignalSpy replaced(Search, &EditorSearch::replaced);
    QSignalSpy cancelled(Search, &EditorSearch::replaceAllCancelled);
    ClickReplaceAll();
    timer.stop();
    EXPECT_GE(ticks, 2);
    EXPECT_GE(paints.Count, 2);
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(modal);
    EXPECT_EQ(ShownProgress(), nullptr);
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.value(0).value(0).toInt(), count);
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_EQ(Editor->toPlainText(), expected);
    EXPECT_FALSE(Editor->isReadOnly());
    // One undo brings back the whole text, the next the user's own step.
    Editor->undo();
    EXPECT_EQ(Editor->toPlainText(), Before);
    Editor->undo();
    EXPECT_EQ(Editor->toPlainText(), Original);
    // The binding's view of the text followed every slice and the undo.
    Long(false);
    EXPECT_EQ(Search->replaceAll(), count);
}

// The program changes the text while the occurrences go into the document:
// the run ends there, and both its part and the program's change stay, each
// its own undo step.
TEST_P(ReplaceAllLongTest, AChangeFromOutsideWhileWritingKeepsBothChanges) {
    const int count = ShortResult().second;
    Long(true);
    bool changed = false;
    QObject::connect(Search, &EditorSearch::progress, [&](int percent) {
        if (percent >= 70 && !changed) {
            changed = true;
            QTextCursor end(Editor->document());
            end.movePosition(QTextCursor::End);
            end.insertText(QStringLiteral("\nappended"));
        }
    });
    QSignalSpy replaced(Search, &EditorSearch::replaced);
    QSignalSpy cancelled(Search, &EditorSearch::replaceAllCancelled);
    ClickReplaceAll();
    ASSERT_TRUE(changed);
    EXPECT_EQ(cancelled.count(), 0);
    ASSERT_EQ(replaced.count(), 1);
    const int written = replaced.value(0).value(0).toInt();
    EXPECT_GT(written, 0);
    EXPECT_LT(written, count);
    EXPECT_TRUE(Editor->toPlainText().endsWith(QStringLiteral("end\nappended")));
    EXPECT_FALSE(Editor->isReadOnly());
    // The program's change is the newest step; under it, the part written,
    // which left exactly the occurrences after it.
    Editor->undo();
    EXPECT_TRUE(Editor->toPlainText().endsWith(QStringLiteral("\nend")));
    Long(false);
    EXPECT_EQ(Search->replaceAll(), count - written);
    Editor->undo();
    Editor->undo();
    EXPECT_EQ(Editor->toPlainText(), Before);
}

// Where the user (or the program) cancels: while the new text is made, or
// while it goes into the document; with the dialog's Cancel button, Esc in
// the dialog, or a program that shows progress itself.
struct TCancel {
    const char* name;
    int atPercent;
    bool showProgress;
    std::function<void(EditorSearch*, QProgressDialog*)> cancel;
};

class ReplaceAllCancelTest : public ReplaceAllLongTest {};

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllCancelTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ReplaceAllCancelTest, LeavesTheTextAndItsUndoStepsAsTheyWere) {
    const int count = ShortResult().second;
    const TCancel cancels[] = {
        {"Cancel button while reading", 0, true,
         [](EditorSearch*, QProgressDialog* dialog) {
             QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
         }},
        {"Esc while writing", 60, true,
         [](EditorSearch*, QProgressDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
        {"program's own progress, while writing", 80, false,
         [](EditorSearch* search, QProgressDialog*) { search->cancelReplaceAll(); }},
    };
    for (const TCancel& c : cancels) {
        Long(true);
        Search->setShowProgress(c.showProgress);
        Editor->moveCursor(QTextCursor::Start);
        Editor->moveCursor(QTextCursor::Down, QTextCursor::KeepAnchor);
        const int anchor = Editor->textCursor().anchor();
        const int position = Editor->textCursor().position();
        bool dialogSeen = false;
        const QMetaObject::Connection watch =
            QObject::connect(Search, &EditorSearch::progress, [&](int percent) {
                QProgressDialog* dialog = ShownProgress();
                dialogSeen = dialogSeen || dialog != nullptr;
                if (percent >= c.atPercent && (dialog != nullptr) == c.showProgress)
                    c.cancel(Search, dialog);
            });
        QSignalSpy replaced(Search, &EditorSearch::replaced);
        QSignalSpy cancelled(Search, &EditorSearch::replaceAllCancelled);
        ClickReplaceAll();
        QObject::disconnect(watch);
        EXPECT_EQ(dialogSeen, c.showProgress) << c.name;
        EXPECT_EQ(cancelled.count(), 1) << c.name;
        EXPECT_EQ(replaced.count(), 0) << c.name;
        EXPECT_EQ(Editor->toPlainText(), Before) << c.name;
        EXPECT_EQ(Editor->textCursor().anchor(), anchor) << c.name;
        EXPECT_EQ(Editor->textCursor().position(), position) << c.name;
        EXPECT_FALSE(Editor->isReadOnly()) << c.name;
        EXPECT_EQ(Editor->document()->availableUndoSteps(), 1) << c.name;
        EXPECT_EQ(ShownProgress(), nullptr) << c.name;
        // Cancelled, the replace-all runs again in full.
        Long(false);
        EXPECT_EQ(Search->replaceAll(), count) << c.name;
        Editor->undo();
        EXPECT_EQ(Editor->toPlainText(), Before) << c.name;
    }
    // The user's own step is the one left.
    Editor->undo();
    EXPECT_EQ(Editor->toPlainText(), Original);
    EXPECT_FALSE(Editor->document()->isUndoAvailable());
}

} // namespace

namespace {

// A window of its own whose editor shows a document of the program's, which
// outlives the editor; the run is long from its first slice.
struct TOwnDocumentWindow {
    explicit TOwnDocumentWindow(const TReplaceCase& c, bool undo) : Page(c.page) {
        Document->setDocumentLayout(new QPlainTextDocumentLayout(Document.get()));
        Window->setCentralWidget(Editor);
        Editor->setDocument(Document.get());
        // Shorter: each case here runs several times, and a joined line
        // costs its painting at every turn of the loop.
        Editor->setPlainText(LongText(1500, false));
        Document->setUndoRedoEnabled(undo);
        // A step of the program's own before the run, when undo is on.
        QTextCursor(Document.get()).insertText(QStringLiteral("Z"));
        Before = Document->toPlainText();
        UndoSteps = Document->availableUndoSteps();
        Search = new EditorSearch(Editor);
        Window->resize(500, 300);
        Window->show();
        QApplication::setActiveWindow(Window.get());
        // Opening takes the word at the caret: the find text comes after.
        Search->showReplaceDialog();
        ActivateShownWindow(Controls(*Search->replaceDialog()).DialogForm);
        Search->setFindText(QString::fromUtf8(c.findText));
        Search->setReplaceText(QString::fromUtf8(c.replaceText));
        Search->setMatchCase(c.matchCase);
        TReplaceAllRun::LongAfterMs = 0;
        TReplaceAllRun::SliceMs = 0;
        TReplaceAllRun::WholeTextBytes = 0;
    }
    ~TOwnDocumentWindow() {
        TReplaceAllRun::LongAfterMs = LongAfterMs;
        TReplaceAllRun::SliceMs = SliceMs;
        TReplaceAllRun::WholeTextBytes = WholeTextBytes;
    }

    // Once, when the run is that far into writing.
    void At(int percent, std::function<void()> act) {
        QObject::connect(Search, &EditorSearch::progress, Search,
                         [this, percent, act = std::move(act)](int now) {
                             if (now >= percent && !std::exchange(Acted, true))
                                 act();
                         });
    }

    // How often the replacement stands in the text: none of the cases'
    // replacements is in it before.
    int Replacements(const TReplaceCase& c) const {
        return static_cast<int>(Document->toPlainText().count(QString::fromUtf8(c.replaceText)));
    }

    const int LongAfterMs = TReplaceAllRun::LongAfterMs;
    const int SliceMs = TReplaceAllRun::SliceMs;
    const size_t WholeTextBytes = TReplaceAllRun::WholeTextBytes;
    TCodePageGuard Page;
    std::unique_ptr<QTextDocument> Document = std::make_unique<QTextDocument>();
    std::unique_ptr<QMainWindow> Window = std::make_unique<QMainWindow>();
    QPointer<QPlainTextEdit> Editor = new QPlainTextEdit;
    QPointer<EditorSearch> Search;
    QString Before;
    int UndoSteps = 0;
    bool Acted = false;
};

class ReplaceAllEndTest : public ::testing::TestWithParam<TReplaceCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllEndTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A run that does not finish, cancelled or ended from outside, leaves the
// text exactly as it was, with undo on or off, and says so while the
// binding is there to say it.
TEST_P(ReplaceAllEndTest, AnUnfinishedRunLeavesTheTextAsItWas) {
    struct TEnd {
        const char* name;
        bool bindingStays;
        std::function<void(TOwnDocumentWindow&)> end;
    };
    const TEnd ends[] = {
        {"Cancel button", true,
         [](TOwnDocumentWindow&) {
             QTest::mouseClick(ShownProgressDialog()->findChild<QPushButton*>(), Qt::LeftButton);
         }},
        {"the binding deleted", false, [](TOwnDocumentWindow& w) { delete w.Search.data(); }},
        {"the editor deleted, its document kept", false,
         [](TOwnDocumentWindow& w) { delete w.Editor.data(); }},
        {"the window closed", true, [](TOwnDocumentWindow& w) { w.Window->close(); }},
        {"a new document", true,
         [](TOwnDocumentWindow& w) {
             auto* other = new QTextDocument(w.Window.get());
             other->setDocumentLayout(new QPlainTextDocumentLayout(other));
             w.Editor->setDocument(other);
         }},
    };
    for (const bool undo : {true, false}) {
        for (const TEnd& e : ends) {
            SCOPED_TRACE(std::string(e.name) + (undo ? ", undo on" : ", undo off"));
            TOwnDocumentWindow w(GetParam(), undo);
            w.At(60, [&] { e.end(w); });
            QSignalSpy replaced(w.Search, &EditorSearch::replaced);
            QSignalSpy cancelled(w.Search, &EditorSearch::replaceAllCancelled);
            ClickButton(Controls(*w.Search->replaceDialog()).ReplaceAllButton);
            QApplication::processEvents(); // the dialogs of a deleted binding go
            ASSERT_TRUE(w.Acted);
            EXPECT_EQ(w.Document->toPlainText(), w.Before);
            EXPECT_EQ(w.Document->availableUndoSteps(), w.UndoSteps);
            EXPECT_EQ(replaced.count(), 0);
            EXPECT_EQ(cancelled.count(), e.bindingStays ? 1 : 0);
            EXPECT_EQ(w.Search.isNull(), !e.bindingStays);
            if (w.Editor) {
                EXPECT_FALSE(w.Editor->isReadOnly());
            }
        }
    }
}

// The program changes the text under the run: what is reported is what
// the text holds of the run, or a cancel when it holds nothing of it.
TEST_P(ReplaceAllEndTest, AChangeFromOutsideReportsWhatTheTextHolds) {
    struct TChange {
        const char* name;
        std::function<void(TOwnDocumentWindow&)> change;
    };
    const TChange changes[] = {
        // Undo works in a read-only editor: it takes the run's part back.
        {"the program's undo", [](TOwnDocumentWindow& w) { w.Editor->undo(); }},
        {"a new text", [](TOwnDocumentWindow& w) { w.Editor->setPlainText(QStringLiteral("new\ntext")); }},
        {"a line inserted at the start",
         [](TOwnDocumentWindow& w) { QTextCursor(w.Document.get()).insertText(QStringLiteral("first\n")); }},
        {"a line appended", [](TOwnDocumentWindow& w) {
             QTextCursor end(w.Document.get());
             end.movePosition(QTextCursor::End);
             end.insertText(QStringLiteral("\nlast"));
         }}};
    for (const TChange& c : changes) {
        SCOPED_TRACE(c.name);
        TOwnDocumentWindow w(GetParam(), true);
        w.At(60, [&] { c.change(w); });
        QSignalSpy replaced(w.Search, &EditorSearch::replaced);
        QSignalSpy cancelled(w.Search, &EditorSearch::replaceAllCancelled);
        const int count = w.Search->replaceAll();
        ASSERT_TRUE(w.Acted);
        const int inText = w.Replacements(GetParam());
        EXPECT_EQ(count, inText);
        if (inText == 0) {
            EXPECT_EQ(cancelled.count(), 1);
            EXPECT_EQ(replaced.count(), 0);
        } else {
            EXPECT_EQ(cancelled.count(), 0);
            ASSERT_EQ(replaced.count(), 1);
            EXPECT_EQ(replaced.value(0).value(0).toInt(), inText);
        }
        EXPECT_FALSE(w.Editor->isReadOnly());
    }
}

// The program's own setReadOnly during the run is what stays after it.
TEST_P(ReplaceAllEndTest, TheProgramsReadOnlyChoiceStays) {
    for (const bool readOnly : {true, false}) {
        TOwnDocumentWindow w(GetParam(), true);
        w.At(60, [&] { w.Editor->setReadOnly(readOnly); });
        QSignalSpy replaced(w.Search, &EditorSearch::replaced);
        ClickButton(Controls(*w.Search->replaceDialog()).ReplaceAllButton);
        ASSERT_TRUE(w.Acted);
        EXPECT_EQ(replaced.count(), 1);
        EXPECT_EQ(w.Editor->isReadOnly(), readOnly) << readOnly;
    }
}

// While a run holds the document, another replace-all, of the same binding
// or of another one on the editor, is refused, which no one takes for
// "nothing found".
TEST_P(ReplaceAllEndTest, AReplaceAllWhileOneRunsIsRefused) {
    TOwnDocumentWindow w(GetParam(), true);
    auto* other = new EditorSearch(w.Editor);
    other->setFindText(QString::fromUtf8(GetParam().findText));
    QSignalSpy otherReplaced(other, &EditorSearch::replaced);
    QSignalSpy otherRefused(other, &EditorSearch::replaceAllRefused);
    QSignalSpy refused(w.Search, &EditorSearch::replaceAllRefused);
    int again = -1;
    int byOther = -1;
    w.At(60, [&] {
        again = w.Search->replaceAll();
        byOther = other->replaceAll();
    });
    // Once it is over, in a slot of its own signal too, the other binding works.
    int inSlot = -1;
    QObject::connect(w.Search, &EditorSearch::replaced, other, [&] { inSlot = other->replaceAll(); });
    QSignalSpy replaced(w.Search, &EditorSearch::replaced);
    const int count = w.Search->replaceAll();
    ASSERT_TRUE(w.Acted);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(byOther, 0);
    EXPECT_EQ(refused.count(), 1);
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(count, w.Replacements(GetParam()));
    // The refused call sent no replaced; the one in the slot did, and was
    // not refused.
    EXPECT_EQ(inSlot, 0); // nothing left to replace
    EXPECT_EQ(otherReplaced.count(), 1);
    EXPECT_EQ(otherRefused.count(), 1);
}

// A text of some megabytes with an occurrence on every line: the run lets
// the event loop turn once it has taken LongAfterMs of wall time, also when
// its new text is ready before then (it is never written in one piece that
// cannot stop).
TEST(ReplaceAllRunWallTime, ALargeTextNeverKeepsTheWindowWaitingPastLongAfterMs) {
    const TCodePageGuard page(TCodePage::Cp932);
    QMainWindow window;
    auto* editor = new QPlainTextEdit;
    window.setCentralWidget(editor);
    auto* search = new EditorSearch(editor);
    window.resize(500, 300);
    window.show();
    QString text;
    for (int line = 0; text.size() < 3 * 1024 * 1024; ++line)
        text += QStringLiteral("%1 a line of plain words; ").arg(line);
    editor->setPlainText(text.replace(QStringLiteral("; "), QStringLiteral(";\n")));
    search->setFindText(QStringLiteral(";"));
    search->setReplaceText(QStringLiteral("!"));
    const int longAfterMs = std::exchange(TReplaceAllRun::LongAfterMs, 30);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    const int count = search->replaceAll();
    timer.stop();
    TReplaceAllRun::LongAfterMs = longAfterMs;
    EXPECT_GT(count, 50000);
    EXPECT_EQ(editor->toPlainText().count(u'!'), count);
    EXPECT_GE(ticks, 1);
}

// After a run the binding searches the text that the document holds, also
// where the run made the two halves of a surrogate pair meet, which are then
// one character.
TEST(ReplaceAllRunEnd, TheBindingSearchesTheTextTheRunLeft) {
    const QString emoji = QString::fromUtf8("😀");
    const QString high(emoji[0]);
    const QString low(emoji[1]);
    struct TCase {
        const char* name;
        TCodePage page;
        QString line;
        QString find;
        QString replace;
        // Searched for afterwards, from the start and from the end.
        QString then;
    } cases[] = {
        {"pair made, code page 932", TCodePage::Cp932,
         QStringLiteral("a") + high + QStringLiteral("-") + low + "b", QStringLiteral("-"), QString(), emoji},
        {"pair made, UTF-8", TCodePage::Utf8, QStringLiteral("a") + high + QStringLiteral("-") + low + "b",
         QStringLiteral("-"), QString(), emoji},
        {"halves kept apart", TCodePage::Cp932, QStringLiteral("a") + high + QStringLiteral("-") + low + "b",
         QStringLiteral("-"), QStringLiteral("="), low + QStringLiteral("b")},
        {"lines joined", TCodePage::Cp932, QString::fromUtf8("検索 ソ\\ x"), QStringLiteral("x\n"),
         QStringLiteral("; "), QString::fromUtf8("ソ\\ ; 検")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TOwnDocumentWindow w(TReplaceCase{c.name, c.page, "", "", true}, true);
        QStringList lines;
        for (int i = 0; i < 3000; ++i)
            lines << c.line;
        w.Editor->setPlainText(lines.join(u'\n'));
        QString expected = w.Editor->toPlainText();
        expected.replace(c.find, c.replace);
        w.Search->setFindText(c.find);
        w.Search->setReplaceText(c.replace);
        ClickButton(Controls(*w.Search->replaceDialog()).ReplaceAllButton);
        ASSERT_EQ(w.Editor->toPlainText(), expected);
        w.Search->setFindText(c.then);
        for (const bool down : {true, false}) {
            QTextCursor from(w.Document.get());
            from.movePosition(down ? QTextCursor::Start : QTextCursor::End);
            w.Editor->setTextCursor(from);
            ASSERT_TRUE(down ? w.Search->findNext() : w.Search->findPrevious());
            const QTextCursor found = w.Editor->textCursor();
            EXPECT_EQ(found.selectionStart(), down ? expected.indexOf(c.then) : expected.lastIndexOf(c.then));
            EXPECT_EQ(found.selectedText(), c.then);
        }
    }
}

} // namespace

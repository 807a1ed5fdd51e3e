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
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>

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
QString LongText() {
    QString text;
    for (int line = 0; line < 12000; ++line) {
        if (line == 6000)
            text += QString::fromUtf8("ソ 日本 😀 abc ").repeated(300 * 1024 / 20) + QStringLiteral("\n");
        if (line % 7 == 3)
            text += QStringLiteral("%1 untouched line\n").arg(line);
        else
            text += QString::fromUtf8("%1 café CAFÉ ソ\\ 😀 x\n").arg(line);
    }
    return text + QStringLiteral("end");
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

    static QProgressDialog* ShownProgress() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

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

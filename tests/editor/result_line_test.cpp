// The adopted dialogs' result line, worked as a user works the dialogs: it
// says what each action came to, in the application's language, as its text
// and as its accessible name, while the focus stays. (That a screen reader
// hears the change is the end-to-end accessibility check's.)
#include "editor/EditorSearch.h"

#include "codepage/CodePage_p.h"
#include "components/Translations.h"
#include "platform/Label.h"
#include "tests/components/DialogTestSupport.h"

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>

#include <memory>

using namespace sd;

namespace {

class ResultLineTest : public ::testing::Test {
protected:
    ResultLineTest() {
        InstallDialogTranslations("en_US");
        Window->setCentralWidget(Editor);
        Editor->setPlainText(QStringLiteral("alpha beta\nalpha gamma\nalpha"));
        Search = new EditorSearch(Editor);
        Window->resize(500, 300);
        Window->show();
        QApplication::setActiveWindow(Window.get());
    }

    template <typename TDialog> static QString LineOf(TDialog* dialog) {
        TLabel* line = Controls(*dialog).ResultLine;
        return line && line->Visible() ? static_cast<QLabel*>(line->Widget())->text()
                                       : QStringLiteral("(none)");
    }

    TCodePageGuard Page{TCodePage::Utf8};
    std::unique_ptr<QMainWindow> Window = std::make_unique<QMainWindow>();
    QPlainTextEdit* Editor = new QPlainTextEdit;
    EditorSearch* Search = nullptr;
};

TEST_F(ResultLineTest, FindNextTellsEachMatchWrappingAndNotFound) {
    Search->showFindDialog();
    const TDialogControls& c = Controls(*Search->findDialog());
    ActivateShownWindow(c.DialogForm);
    TypeInto(c.FindCombo, "alpha");
    const char* expected[] = {"Match 1 of 3", "Match 2 of 3", "Match 3 of 3", "Wrapped around: match 1 of 3"};
    for (const char* text : expected) {
        ClickButton(c.FindNextButton);
        EXPECT_EQ(LineOf(Search->findDialog()), QString::fromUtf8(text));
    }
    // The focus stays where the user put it.
    EXPECT_EQ(FocusWidget(), c.FindNextButton->Widget());
    TypeInto(c.FindCombo, "zeta");
    ClickButton(c.FindNextButton);
    EXPECT_EQ(LineOf(Search->findDialog()), QStringLiteral("Not found"));
}

TEST_F(ResultLineTest, ReplaceAllAndTheHistoryButtonsTellWhatTheyDid) {
    Search->setFindHistory({QStringLiteral("alpha"), QStringLiteral("beta")});
    Search->showReplaceDialog();
    const TDialogControls& c = Controls(*Search->replaceDialog());
    ActivateShownWindow(c.DialogForm);
    TypeInto(c.FindCombo, "alpha");
    TypeInto(c.ReplaceCombo, "A");
    ClickButton(c.ReplaceAllButton);
    EXPECT_EQ(LineOf(Search->replaceDialog()), QStringLiteral("3 replaced"));
    c.FindCombo->SetFocus();
    ClickButton(c.DeleteButton);
    EXPECT_EQ(LineOf(Search->replaceDialog()), QStringLiteral("Entry deleted from the history"));
    ClickButton(c.ClearButton);
    EXPECT_EQ(LineOf(Search->replaceDialog()), QStringLiteral("History cleared"));
}

TEST_F(ResultLineTest, TheProgramMayTurnTheLineOff) {
    Search->showFindDialog();
    TForm* form = Controls(*Search->findDialog()).DialogForm;
    const int withLine = form->Widget()->height();
    Search->setShowResults(false);
    EXPECT_FALSE(Search->showResults());
    EXPECT_EQ(LineOf(Search->findDialog()), QStringLiteral("(none)"));
    EXPECT_LT(form->Widget()->height(), withLine);
    Search->setFindText(QStringLiteral("alpha"));
    EXPECT_TRUE(Search->findNext());
    Search->setShowResults(true);
    // Nothing was written on it while it was off.
    EXPECT_EQ(LineOf(Search->findDialog()), QString());
    EXPECT_EQ(form->Widget()->height(), withLine);
}

// The test program's dialogs, without the desktop's manners, have no line.
TEST(ResultLine, NoneWithoutTheDesktopsManners) {
    TFindDialogBox dialog(nullptr);
    dialog.ShowResult(TSearchResult::Found, 1, 2);
    EXPECT_EQ(Controls(dialog).ResultLine, nullptr);
}

} // namespace

// The main window: its start-up with and without the two files, its
// controls, the two dialogs it opens, and the history written on close.
#include "FrameFixture.h"

#include "codepage/CodePage_p.h"
#include "platform/BusyCursor.h"
#include "platform/Label.h"
#include "platform/Memo_p.h"
#include "platform/Panel.h"
#include "platform/Strings.h"
#include "platform/UpDown.h"

#include <QPlainTextEdit>
#include <QTextDocument>

using namespace sd;

namespace {

class FrameFormTest : public FrameFixture {
protected:
    // The expected texts are UTF-8 because the fixture converts each reported error to UTF-8
    // before it stores it. They hold the full path in the temporary folder.
    std::string OpenError(const std::string& name) const {
        return U8(u8"ファイル ") + Path(name) + U8(u8" は開けません");
    }
    std::string CreateError(const std::string& name) const {
        return U8(u8"ファイル ") + Path(name) + U8(u8" を作成できません");
    }

    // The user adds a text to the find history: the find dialog's option
    // "add on find next", the text, and "次を検索".
    void AddToFindHistory(const std::string& text) {
        Click(Form->Button1);
        TFindDialogBox& dialog = *Form->FindDialogBox1;
        // A click toggles the option, so it is made only while the option is off; a second call in
        // the same test would otherwise switch it off again.
        if (!dialog.FOption())
            ClickIndicator(Controls(dialog).FindAddCheck->Widget());
        // Opening the dialog may have put a word of the memo into the field, so the text is typed
        // after that and replaces it.
        Type(Controls(dialog).FindCombo->EditWidget(), text);
        Click(Controls(dialog).FindNextButton);
    }

    // Closes the main window as its close button would.
    void CloseWindow() {
        Form->Widget()->close();
        QApplication::processEvents();
    }

    static std::vector<std::string> Entries(const TStrings* list) { return list->Items(); }
};

// A start with both files present: the memo and the history lists are filled, while the edits keep
// the texts they were created with. Both dialogs exist from the start but stay hidden.
TEST_F(FrameFormTest, StartsWithTheTextAndTheHistoryFromTheProgramFolder) {
    // A lone LF and a lone CR each count as a line break and come out as CR LF in the memo.
    WriteFile("Readme.txt", "one\ntwo\rthree");
    // The empty line in the middle is an entry of its own, but the break after "third" only ends
    // that line and adds no fourth entry.
    WriteFile("Find.txt", "first\r\n\r\nthird\r\n");
    Start();

    EXPECT_EQ(Form->Memo1->Text(), "one\r\ntwo\r\nthree");
    const std::vector<std::string> history{"first", "", "third"};
    EXPECT_EQ(Entries(Form->FindDialogBox1->FindItems()), history);
    EXPECT_EQ(Entries(Form->ReplaceDialogBox1->FindItems()), history);
    // The one history file also fills the list of replacement texts.
    EXPECT_EQ(Entries(Form->ReplaceDialogBox1->ReplaceItems()), history);
    EXPECT_EQ(Form->Edit1->Text(), "String");
    EXPECT_EQ(TFrameFormProbe::SearchString(*Form), "String");
    EXPECT_EQ(Form->Edit2->Text(), "12");
    EXPECT_EQ(Caption(), PlainCaption());
    EXPECT_TRUE(Errors.empty());
    EXPECT_FALSE(Controls(*Form->FindDialogBox1).DialogForm->Visible());
    EXPECT_FALSE(Controls(*Form->ReplaceDialogBox1).DialogForm->Visible());
}

TEST_F(FrameFormTest, ShowsItsControlsInPlaceWithTheirFontsAndNames) {
    StartWithText("text");
    struct Row {
        const char* Name;
        TControl* Control;
        int32_t Left, Top, Width, Height;
    };
    // Positions are relative to Panel1, the parent of each control listed. UpDown2 begins at 313,
    // which is the right edge of Edit2 (280 + 33), so the arrows touch their edit.
    const std::vector<Row> rows{
        {"Button1", Form->Button1, 8, 8, 73, 25},    {"Button4", Form->Button4, 104, 40, 65, 25},
        {"Button3", Form->Button3, 104, 8, 65, 25},  {"Edit2", Form->Edit2, 280, 40, 33, 20},
        {"UpDown2", Form->UpDown2, 313, 40, 16, 20}, {"Button2", Form->Button2, 8, 40, 75, 25},
        {"Edit1", Form->Edit1, 192, 40, 65, 20},     {"Label1", Form->Label1, 192, 16, 60, 12},
        {"Label2", Form->Label2, 280, 16, 36, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(row.Control->Parent(), Form->Panel1);
        EXPECT_EQ(row.Control->Left(), row.Left);
        EXPECT_EQ(row.Control->Top(), row.Top);
        EXPECT_EQ(row.Control->Width(), row.Width);
        EXPECT_EQ(row.Control->Height(), row.Height);
    }
    EXPECT_EQ(Form->Panel1->Top(), 0);
    EXPECT_EQ(Form->Panel1->Height(), 75);
    // Panel2 begins where Panel1 ends, at 0 + 75.
    EXPECT_EQ(Form->Panel2->Top(), 75);
    EXPECT_EQ(Form->Memo1->Parent(), Form->Panel2);

    // Captions are compared as bytes of the code page, the accessible names further down as UTF-8.
    EXPECT_EQ(Form->Button1->Caption(), Cp932(u8"検索ﾀﾞｲｱﾛｸﾞ"));
    EXPECT_EQ(Form->Button2->Caption(), Cp932(u8"置換ﾀﾞｲｱﾛｸﾞ"));
    EXPECT_EQ(Form->Button3->Caption(), Cp932(u8"上へ検索"));
    EXPECT_EQ(Form->Button4->Caption(), Cp932(u8"下へ検索"));
    EXPECT_EQ(Form->Label1->Caption(), Cp932(u8"検索文字列"));
    EXPECT_EQ(Form->Label2->Caption(), Cp932(u8"ｻｲｽﾞ : "));
    EXPECT_EQ(Form->Edit1->AccessibleName(), U8(u8"検索文字列"));
    // The name given to a screen reader leaves out the " : " that the visible label carries.
    EXPECT_EQ(Form->Edit2->AccessibleName(), U8(u8"ｻｲｽﾞ"));

    EXPECT_EQ(Form->Font().Name(), "IPAPGothic");
    EXPECT_EQ(Form->Font().Height(), -12);
    EXPECT_EQ(Form->Memo1->Font().Name(), "IPAGothic");
    EXPECT_EQ(Form->Memo1->Font().Height(), -16);
    EXPECT_EQ(Form->Left(), 201);
    EXPECT_EQ(Form->Top(), 115);
}

// The Tab key goes round a ring of three controls; the fourth step arrives at Edit1 again, which
// shows that no other control takes part.
TEST_F(FrameFormTest, TheKeyboardGoesFromButton2ToEdit1ToTheMemo) {
    StartWithText("text");
    // Without an active window QApplication::focusWidget() is null, and there would be nothing to
    // send the keys to.
    QApplication::setActiveWindow(Form->Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form->Widget()));
    EXPECT_EQ(QApplication::focusWidget(), Form->Button2->Widget());
    const std::vector<TWinControl*> order{Form->Edit1, Form->Memo1, Form->Button2, Form->Edit1};
    for (TWinControl* next : order) {
        SCOPED_TRACE(next->Name());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(next->Focused());
    }
    // Tab pressed in the memo moved the focus and did not enter a tab character.
    EXPECT_EQ(Form->Memo1->Text(), "text");
}

// New entries go to the front, so the file begins with the text added last. The single LF breaks
// that were read are written back as CR LF.
TEST_F(FrameFormTest, TheCloseWritesTheFindHistoryWithCrLf) {
    WriteFile("Readme.txt", "text");
    WriteFile("Find.txt", "one\ntwo");
    Start();
    // The second byte of ソ in code page 932 is 0x5C, the backslash, so this entry also shows that
    // the bytes are written unaltered.
    AddToFindHistory(Cp932(u8"ソフト"));
    // The replace dialog's lists are not kept.
    Click(Form->Button2);
    ClickIndicator(Controls(*Form->ReplaceDialogBox1).FindAddCheck->Widget());
    Type(Controls(*Form->ReplaceDialogBox1).FindCombo->EditWidget(), "lost");
    Click(Controls(*Form->ReplaceDialogBox1).FindNextButton);
    // Makes sure that "lost" did enter the replace dialog's list; otherwise its absence from the
    // file would prove nothing.
    ASSERT_EQ(Form->ReplaceDialogBox1->FindItems()->Strings(0), "lost");

    CloseWindow();
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(ReadFile("Find.txt"), Cp932(u8"ソフト\r\none\r\ntwo\r\n"));
    EXPECT_TRUE(Errors.empty());
}

// A Readme.txt that takes many turns of the event loop to come in (slices
// made small here, as a file of 100 MB has them at their usual size).
class LongLoadTest : public FrameFormTest {
protected:
    void SetUp() override {
        // The base class goes first, since it makes the folder that WriteFile needs.
        FrameFormTest::SetUp();
        // The text comes to 34,893 bytes, so slices of about 100 bytes make some 350 of them. Both
        // settings must be in place before Start, which begins the load.
        SetMemoLoadSliceBytes(100);
        TBusyCursor::SetBusyBytes(1);
        for (int i = 1; i <= Lines; ++i)
            Text += "line " + std::to_string(i) + " String\r\n";
        WriteFile("Readme.txt", Text);
        WriteFile("Find.txt", "one\ntwo");
    }
    void TearDown() override {
        // Both settings outlive the fixture object, so they are put back for the tests that
        // follow.
        SetMemoLoadSliceBytes(DefaultSlice);
        TBusyCursor::SetBusyBytes(TBusyCursor::DefaultBusyBytes);
        FrameFormTest::TearDown();
    }
    int LinesShown() const {
        // The final break ends the last line: one empty block follows it.
        return static_cast<QPlainTextEdit*>(Form->Memo1->Widget())->document()->blockCount() - 1;
    }

    static constexpr int Lines = 2000;
    // Read when the fixture object is constructed, before SetUp changes the value, so it holds the
    // usual size for TearDown to restore.
    const int32_t DefaultSlice = MemoLoadSliceBytes();
    std::string Text;
};

// The window shows with the first lines and the wait cursor while the rest
// comes in; a search meanwhile searches the whole text.
TEST_F(LongLoadTest, TheWindowShowsBeforeTheTextIsInAndSearchesTheWholeText) {
    Start();
    EXPECT_TRUE(Form->Visible());
    EXPECT_GT(LinesShown(), 0);
    EXPECT_LT(LinesShown(), Lines) << "the window showed only once the text was in";
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(Entries(Form->FindDialogBox1->FindItems()), (std::vector<std::string>{"one", "two"}));

    // The line sought is the last but one, far beyond the slices shown so far. Typing runs the
    // event loop and lets more of the text in, so the next check makes sure that the load is still
    // going on.
    Type(Form->Edit1->Widget(), "line 1999 ");
    ASSERT_LT(LinesShown(), Lines);
    Click(Form->Button4);
    EXPECT_EQ(Caption(), FoundCaption(1999, 1));
    // The click itself brought in the rest: the count is complete without any further wait, and
    // the wait cursor is gone.
    EXPECT_EQ(LinesShown(), Lines);
    EXPECT_EQ(Form->Memo1->Text(), Text);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Errors.empty());
}

// The window manager's close request comes while the text is coming in:
// it is done at once, and the history is written as at any close.
TEST_F(LongLoadTest, ACloseDuringTheLoadIsDoneAtOnceAndWritesTheHistory) {
    Start();
    ASSERT_LT(LinesShown(), Lines);
    // Queued, so that the close runs out of the event loop, between slices of the load, and not as
    // a direct call from the test.
    QMetaObject::invokeMethod(Form->Widget(), &QWidget::close, Qt::QueuedConnection);
    QApplication::processEvents();
    EXPECT_FALSE(Form->Visible());
    EXPECT_LT(LinesShown(), Lines) << "the close waited for the text";
    EXPECT_EQ(ReadFile("Find.txt"), "one\r\ntwo\r\n");
    EXPECT_TRUE(Errors.empty());
}

// In UTF-8 the window's texts are UTF-8, as the files are: a search that
// ignores case finds "crème" for "CRÈME" at its column in bytes, "CAFÉ" is
// the history's "café", and the history is written back as UTF-8.
TEST_F(FrameFormTest, InUtf8TheWindowShowsSearchesAndWritesUtf8) {
    // Set before the window is made, so that its captions, the files and the search all use UTF-8
    // from the start.
    const TCodePageGuard guard(TCodePage::Utf8);
    WriteFile("Readme.txt", "brûlée crème\r\n");
    WriteFile("Find.txt", "café\r\n");
    Start();
    EXPECT_EQ(Form->Caption(), PlainCaption());
    EXPECT_EQ(Form->Button1->Caption(), U8(u8"検索ﾀﾞｲｱﾛｸﾞ"));
    EXPECT_EQ(Form->Label2->Caption(), U8(u8"ｻｲｽﾞ : "));

    Click(Form->Button1);
    // Matching case is on in a new window; this click turns it off, and Division() then tells
    // false.
    ClickIndicator(Controls(*Form->FindDialogBox1).CaseCheck->Widget());
    ASSERT_FALSE(Form->FindDialogBox1->Division());
    AddToFindHistory("CRÈME");
    // Counted in bytes: û and é take two each, so "brûlée " is 9 bytes long and "crème" begins at
    // column 10. Counted in characters it would be column 8.
    EXPECT_EQ(Form->Caption(), FoundCaption(1, 10));
    EXPECT_EQ(Form->Memo1->SelText(), "crème");
    AddToFindHistory("CAFÉ");
    // The field takes over the spelling of the entry it matched. That entry moves to the front
    // instead of a third one being added, hence "café" before "CRÈME" in the file.
    EXPECT_EQ(Form->FindDialogBox1->FindText(), "café");

    CloseWindow();
    EXPECT_EQ(ReadFile("Find.txt"), "café\r\nCRÈME\r\n");
    EXPECT_TRUE(Errors.empty());
}

// The missing text file ends the start-up before the history is tried, so there is one error and
// not two. The memo keeps its initial text, and the close writes an empty history since there is
// none on the disk to lose.
TEST_F(FrameFormTest, WithoutEitherFileTheCloseCreatesOnlyTheHistory) {
    Start();
    EXPECT_EQ(Errors, std::vector<std::string>{OpenError("Readme.txt")});
    EXPECT_EQ(Form->Memo1->Text(), "Memo1");
    EXPECT_EQ(Form->FindDialogBox1->FindItems()->Count(), 0);
    EXPECT_EQ(Form->ReplaceDialogBox1->ReplaceItems()->Count(), 0);
    EXPECT_EQ(Form->Edit1->Text(), "String");

    CloseWindow();
    EXPECT_EQ(ReadFile("Find.txt"), "");
    EXPECT_EQ(ReadFile("Readme.txt"), std::nullopt);
}

// The start-up ends at the missing text file, so the lists lack the entries on the disk. Writing
// them at the close would lose "keep" and "this"; therefore the file stays as it is, even though
// "new" was added, and no further error is reported.
TEST_F(FrameFormTest, WithoutTheTextFileAHistoryThatWasNotReadIsKept) {
    WriteFile("Find.txt", "keep\r\nthis\r\n");
    Start();
    EXPECT_EQ(Errors, std::vector<std::string>{OpenError("Readme.txt")});
    EXPECT_EQ(Form->FindDialogBox1->FindItems()->Count(), 0);
    AddToFindHistory("new");

    CloseWindow();
    EXPECT_EQ(ReadFile("Find.txt"), "keep\r\nthis\r\n");
    EXPECT_EQ(ReadFile("Readme.txt"), std::nullopt);
    EXPECT_EQ(Errors.size(), 1u);
}

// The text file is read first, so the memo is filled although the history fails. A history that is
// merely missing may be created at the close, with the newest entry first.
TEST_F(FrameFormTest, WithoutTheHistoryFileSearchesRunBothWaysAndTheCloseCreatesIt) {
    WriteFile("Readme.txt", "a String");
    Start();
    EXPECT_EQ(Errors, std::vector<std::string>{OpenError("Find.txt")});
    EXPECT_EQ(Form->Memo1->Text(), "a String");
    EXPECT_EQ(Form->FindDialogBox1->FindItems()->Count(), 0);
    EXPECT_EQ(Form->ReplaceDialogBox1->FindItems()->Count(), 0);

    // The failed start-up left no failed search behind: up runs too.
    Click(Form->Button3);
    // This caption proves that the search ran: a skipped search shows the plain caption. Nothing
    // can be found above a caret at the start of the text.
    EXPECT_EQ(Caption(), NotFoundCaption());

    AddToFindHistory("abc");
    AddToFindHistory("xyz");
    CloseWindow();
    EXPECT_EQ(ReadFile("Find.txt"), "xyz\r\nabc\r\n");
}

TEST_F(FrameFormTest, AHistoryThatCouldNotBeReadIsNotOverwritten) {
    WriteFile("Readme.txt", "text");
    // A folder under the file's name exists but cannot be read as a file. Unlike a missing file,
    // it must not be replaced at the close, and no attempt is reported: the error count stays at
    // one.
    std::filesystem::create_directory(Folder / "Find.txt");
    WriteFile("Find.txt/inside", "kept");
    Start();
    EXPECT_EQ(Errors, std::vector<std::string>{OpenError("Find.txt")});
    EXPECT_EQ(Form->FindDialogBox1->FindItems()->Count(), 0);
    AddToFindHistory("new");

    CloseWindow();
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(ReadFile("Find.txt/inside"), "kept");
}

// Here the history was read at the start, so the close does try to write it. The folder put in its
// place makes that fail, which is reported once and does not keep the window open.
TEST_F(FrameFormTest, AFailedWriteIsReportedAndTheWindowStillCloses) {
    WriteFile("Readme.txt", "text");
    WriteFile("Find.txt", "old\r\n");
    Start();
    ASSERT_TRUE(Errors.empty());
    // Something else takes the history's place while the program runs.
    std::filesystem::remove(Folder / "Find.txt");
    std::filesystem::create_directory(Folder / "Find.txt");
    WriteFile("Find.txt/inside", "kept");

    CloseWindow();
    EXPECT_EQ(Errors, std::vector<std::string>{CreateError("Find.txt")});
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(ReadFile("Find.txt/inside"), "kept");
}

TEST_F(FrameFormTest, OpeningOneDialogClosesTheOtherAndPlacesItAtTheCentre) {
    StartWithText("word here");
    TForm& find = *Controls(*Form->FindDialogBox1).DialogForm;
    TForm& replace = *Controls(*Form->ReplaceDialogBox1).DialogForm;

    Click(Form->Button1);
    EXPECT_TRUE(find.Visible());
    // The top left corner of the dialog is what stands at the middle of the screen, not the
    // dialog's own centre.
    EXPECT_EQ(find.Left(), Screen->Width() / 2);
    EXPECT_EQ(find.Top(), Screen->Height() / 2);
    EXPECT_EQ(Form->FindDialogBox1->FindText(), "word");

    // Moving the caret to the second word makes the next dialog pick "here", which goes into both
    // its fields and into Edit1.
    Form->Memo1->SetSelStart(5);
    Click(Form->Button2);
    EXPECT_FALSE(find.Visible());
    EXPECT_TRUE(replace.Visible());
    EXPECT_EQ(Form->ReplaceDialogBox1->FindText(), "here");
    EXPECT_EQ(Form->ReplaceDialogBox1->ReplaceText(), "here");
    EXPECT_EQ(Form->Edit1->Text(), "here");

    Click(Form->Button1);
    EXPECT_TRUE(find.Visible());
    EXPECT_FALSE(replace.Visible());
}

TEST_F(FrameFormTest, TheDialogSizeComesFromEdit2AndItsArrows) {
    StartWithText("word");
    Type(Form->Edit2->Widget(), "15");
    Click(Form->Button1);
    EXPECT_EQ(Form->FindDialogBox1->Size(), 15);

    // Opening it again applies the size and keeps the dialog's text and place.
    Type(Controls(*Form->FindDialogBox1).FindCombo->EditWidget(), "typed");
    // A place away from the centre, so that opening the dialog again can be seen to leave it
    // alone.
    Form->FindDialogBox1->SetPosition(TPoint{10, 20});
    QTest::mouseClick(Form->UpDown2->UpArrow(), Qt::LeftButton);
    // The arrow steps the number that was typed, 15, and not an older one.
    EXPECT_EQ(Form->Edit2->Text(), "16");
    Click(Form->Button1);
    EXPECT_EQ(Form->FindDialogBox1->Size(), 16);
    EXPECT_EQ(Form->FindDialogBox1->FindText(), "typed");
    EXPECT_EQ(Controls(*Form->FindDialogBox1).DialogForm->Left(), 10);
    EXPECT_EQ(Controls(*Form->FindDialogBox1).DialogForm->Top(), 20);

    // Text that is no valid size leaves the last valid one.
    for (const std::string text : {"25", "abc", "9", ""}) {
        SCOPED_TRACE(text);
        Type(Form->Edit2->Widget(), text);
        Click(Form->Button2);
        EXPECT_EQ(Form->ReplaceDialogBox1->Size(), 16);
    }
    Type(Form->Edit2->Widget(), "20");
    QTest::mouseClick(Form->UpDown2->UpArrow(), Qt::LeftButton);
    // 20 is the upper end: the step to 21 is held there and does not wrap round.
    EXPECT_EQ(Form->Edit2->Text(), "20");
    Click(Form->Button1);
    EXPECT_EQ(Form->FindDialogBox1->Size(), 20);
}

TEST_F(FrameFormTest, FindNextSearchesForWhicheverTextChangedLast) {
    StartWithText("aaa bbb aaa");
    Click(Form->Button2);
    TReplaceDialogBox& dialog = *Form->ReplaceDialogBox1;
    Type(Controls(dialog).FindCombo->EditWidget(), "aaa");
    // A text typed in the dialog goes on to Edit1, but not the other way: after "bbb" is typed in
    // Edit1 the dialog still holds "aaa".
    EXPECT_EQ(Form->Edit1->Text(), "aaa");
    Type(Controls(dialog).ReplaceCombo->EditWidget(), "X");
    Type(Form->Edit1->Widget(), "bbb");
    EXPECT_EQ(dialog.FindText(), "aaa");

    Click(Controls(dialog).FindNextButton);
    EXPECT_EQ(Form->Memo1->SelStart(), 4);
    EXPECT_EQ(Form->Memo1->SelText(), "bbb");

    // Replacing uses the dialog's find text; the search after it, Edit1's.
    Form->Memo1->SetSelStart(8);
    Click(Controls(dialog).ReplaceNextButton);
    // The "aaa" at 8 is the dialog's text and is replaced. The search then looks for "bbb" from
    // there downwards; its only occurrence is at 4, above the caret, so nothing is found.
    EXPECT_EQ(Form->Memo1->Text(), "aaa bbb X");
    EXPECT_EQ(Caption(), NotFoundCaption());
}

} // namespace

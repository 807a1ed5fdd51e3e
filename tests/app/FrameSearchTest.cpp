// The main window's search driver over its memo, driven by the user's clicks
// on the window's buttons and in the dialogs.
#include "FrameFixture.h"
#include "tests/editor/PickCases.h"

using namespace sd;

namespace {

// What the memo and the title must show after one search. Start and Length count bytes, with CR LF
// as two; a Length of 0 is a bare caret. The caption is UTF-8.
struct TSelection {
    int32_t Start;
    int32_t Length;
    std::string Caption;
};

class SearchDriverTest : public FrameFixture {
protected:
    // Searches once with the given button and checks the memo and caption:
    // the window's title shows the caption and changes at most once.
    void Expect(TButton* button, const TSelection& expected) {
        int titleChanges = 0;
        // Counts changes and not just the final title, so a caption that is first reset and then
        // set again would fail the check below.
        const QMetaObject::Connection counting = QObject::connect(
            Form->Widget(), &QWidget::windowTitleChanged, [&titleChanges] { ++titleChanges; });
        Click(button);
        // The handler refers to a local variable, so it must be gone before this method returns.
        QObject::disconnect(counting);
        EXPECT_EQ(Form->Memo1->SelStart(), expected.Start);
        EXPECT_EQ(Form->Memo1->SelLength(), expected.Length);
        EXPECT_EQ(Caption(), expected.Caption);
        EXPECT_EQ(Form->Widget()->windowTitle().toStdString(), expected.Caption);
        EXPECT_LE(titleChanges, 1);
    }
};

// The second line begins at 8, after "abc aa" and the two bytes of the break. "aa" is found at 4,
// 9, 10 and 11, since each search goes on one byte past the start of the last hit. Then one search
// fails and drops the selection, and a further one in the same direction is skipped and only
// restores the plain caption.
TEST_F(SearchDriverTest, RepeatedSearchesDownAndUpFindOverlappingOccurrencesThenStop) {
    StartWithText("abc aa\r\nxaaaa");
    Type(Form->Edit1->Widget(), "aa");
    ASSERT_EQ(TFrameFormProbe::SearchString(*Form), "aa");

    const std::vector<TSelection> down{
        {4, 2, FoundCaption(1, 5)},  {9, 2, FoundCaption(2, 2)}, {10, 2, FoundCaption(2, 3)},
        {11, 2, FoundCaption(2, 4)}, {11, 0, NotFoundCaption()}, {11, 0, PlainCaption()},
    };
    for (size_t i = 0; i < down.size(); ++i) {
        SCOPED_TRACE("down " + std::to_string(i));
        Expect(Form->Button4, down[i]);
    }
    // -1 is the mark of the failed search; together with the direction it makes the next search
    // down a skipped one.
    EXPECT_EQ(TFrameFormProbe::FoundPos(*Form), -1);
    EXPECT_TRUE(TFrameFormProbe::LastDirection(*Form));

    // The search up starts from the end of the text. It runs in spite of the failure just before,
    // because that one was downwards.
    Form->Memo1->SetSelStart(Form->Memo1->TextLength());
    const std::vector<TSelection> up{
        {11, 2, FoundCaption(2, 4)}, {10, 2, FoundCaption(2, 3)}, {9, 2, FoundCaption(2, 2)},
        {4, 2, FoundCaption(1, 5)},  {4, 0, NotFoundCaption()},   {4, 0, PlainCaption()},
    };
    for (size_t i = 0; i < up.size(); ++i) {
        SCOPED_TRACE("up " + std::to_string(i));
        Expect(Form->Button3, up[i]);
    }
    EXPECT_EQ(TFrameFormProbe::FoundPos(*Form), -1);
    EXPECT_FALSE(TFrameFormProbe::LastDirection(*Form));
}

// A new window behaves as after a failed search upwards: a search up is skipped, while one down
// runs.
TEST_F(SearchDriverTest, RightAfterStartUpOnlyASearchDownRuns) {
    StartWithText("String and String");
    // Selects "and". The search down then starts at 8 and finds the second "String" at 11, which
    // is column 12.
    SetSelection(7, 3);

    Expect(Form->Button3, {7, 3, PlainCaption()});
    EXPECT_EQ(TFrameFormProbe::FoundPos(*Form), -1);

    // From a selection the search goes on one byte after its start.
    Expect(Form->Button4, {11, 6, FoundCaption(1, 12)});
    Form->Memo1->SetSelStart(0);
    // With a bare caret the search starts at the caret itself, so the occurrence at 0 counts.
    Expect(Form->Button4, {0, 6, FoundCaption(1, 1)});
}

TEST_F(SearchDriverTest, AnEmptySearchStringOnlyResetsTheCaption) {
    StartWithText("abc abc");
    Expect(Form->Button4, {0, 0, NotFoundCaption()}); // "String" is not there
    // With nothing to look for, neither button moves the selection or touches the search state.
    // The state checked at the end is still that of the failed search down, although a click
    // upwards came after it.
    Type(Form->Edit1->Widget(), "");
    SetSelection(4, 2);
    Expect(Form->Button3, {4, 2, PlainCaption()});
    Expect(Form->Button4, {4, 2, PlainCaption()});
    EXPECT_EQ(TFrameFormProbe::FoundPos(*Form), -1);
    EXPECT_TRUE(TFrameFormProbe::LastDirection(*Form));
}

TEST_F(SearchDriverTest, AFailedSearchIsSkippedUntilADialogOptionChanges) {
    StartWithText("abc abc");
    Type(Form->Edit1->Widget(), "abc");
    // From a caret at an occurrence, that occurrence is found.
    Expect(Form->Button4, {0, 3, FoundCaption(1, 1)});
    Expect(Form->Button4, {4, 3, FoundCaption(1, 5)});
    Expect(Form->Button4, {4, 0, NotFoundCaption()});
    Expect(Form->Button4, {4, 0, PlainCaption()});
    // A new search string in the same direction is skipped as well.
    Type(Form->Edit1->Widget(), "ab");
    Form->Memo1->SetSelStart(0);
    // "ab" stands right at the caret, yet it is not found: what blocks the search is the direction
    // of the failure, whatever the string.
    Expect(Form->Button4, {0, 0, PlainCaption()});

    // The case option in the find dialog sets the restart point at the selection's start.
    Click(Form->Button1);
    Type(Controls(*Form->FindDialogBox1).FindCombo->EditWidget(), "ABC");
    SetSelection(4, 2);
    // The click replaces the -1 of the failed search with 4 and reduces the selection to a caret,
    // so the same direction may run again.
    ClickIndicator(Controls(*Form->FindDialogBox1).CaseCheck->Widget());
    EXPECT_EQ(TFrameFormProbe::FoundPos(*Form), 4);
    EXPECT_EQ(Form->Memo1->SelLength(), 0);
    // The restart point itself is searched, so "abc" at 4 is found once more, now without regard
    // to case.
    Expect(Controls(*Form->FindDialogBox1).FindNextButton, {4, 3, FoundCaption(1, 5)});
    Expect(Controls(*Form->FindDialogBox1).FindNextButton, {4, 0, NotFoundCaption()});

    // So does the direction, here in the replace dialog.
    Click(Form->Button2);
    // Item 0 of the group is the direction up.
    ClickIndicator(Controls(*Form->ReplaceDialogBox1).DirectionGroup->ItemWidget(0));
    EXPECT_EQ(TFrameFormProbe::FoundPos(*Form), 4);
    Type(Controls(*Form->ReplaceDialogBox1).FindCombo->EditWidget(), "abc");
    // Upwards, too, an occurrence that begins at the restart point counts; only the search after
    // it moves on to 0.
    Expect(Controls(*Form->ReplaceDialogBox1).FindNextButton, {4, 3, FoundCaption(1, 5)});
    Expect(Controls(*Form->ReplaceDialogBox1).FindNextButton, {0, 3, FoundCaption(1, 1)});
}

TEST_F(SearchDriverTest, HitsOnTheSecondByteOfACharacterAreSkipped) {
    struct Row {
        std::string Text;
        bool Down;
        TSelection Expected;
    };
    // ビ = 0x83 0x72 ("r"), コ = 0x83 0x52 ("R"), 日本 before the hit: column 5.
    const std::string biko = Cp932(u8"ビコ");
    // The first row holds only second bytes that look like "r" or "R", so nothing is found. In the
    // second the hit is at 10: 4 bytes of ビコ, 2 of the break and 4 of 日本. In the last the search
    // up fails and leaves the caret at the end, 4.
    const std::vector<Row> rows{
        {biko, true, {0, 0, NotFoundCaption()}},
        {biko + "\r\n" + Cp932(u8"日本") + "r", true, {10, 1, FoundCaption(2, 5)}},
        {biko + "r", true, {4, 1, FoundCaption(1, 5)}},
        {"r" + biko, false, {0, 1, FoundCaption(1, 1)}},
        {biko, false, {4, 0, NotFoundCaption()}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Cp932ToUtf8(row.Text) + (row.Down ? " down" : " up"));
        // Each row gets a new window, so the case option is on again and one click turns it off.
        StartWithText(row.Text);
        Click(Form->Button1);
        Type(Controls(*Form->FindDialogBox1).FindCombo->EditWidget(), "R");
        ClickIndicator(Controls(*Form->FindDialogBox1).CaseCheck->Widget());
        ASSERT_FALSE(Form->FindDialogBox1->Division());
        Form->Memo1->SetSelStart(row.Down ? 0 : Form->Memo1->TextLength());
        Expect(row.Down ? Form->Button4 : Form->Button3, row.Expected);
    }
}

TEST_F(SearchDriverTest, SearchesUpFromTheEndAndWithALongSearchString) {
    StartWithText("xx\r\nabc");
    Type(Form->Edit1->Widget(), "abc");
    Click(Form->Button4); // leaves the state of the start-up
    Form->Memo1->SetSelStart(Form->Memo1->TextLength());
    // "abc" begins at 4, after "xx" and the two bytes of the break, and ends with the text at 7.
    Expect(Form->Button3, {4, 3, FoundCaption(2, 1)});

    // Eleven bytes against a text of seven: the string fits nowhere, and the search must still end
    // in both directions. The failed search down does not block the one up.
    Type(Form->Edit1->Widget(), "abcdefghijk");
    Click(Form->Button4);
    Form->Memo1->SetSelStart(Form->Memo1->TextLength());
    Expect(Form->Button3, {7, 0, NotFoundCaption()});
}

// ---- Picking the search string when a dialog opens -------------------------

TEST_F(SearchDriverTest, OpeningADialogPicksTheWordAtTheSelectionOrCaret) {
    for (const TPickCase& row : PickCases()) {
        SCOPED_TRACE(Cp932ToUtf8(row.Text));
        StartWithText(row.Text);
        // An earlier search string is put in first, so that a picked word can be told from what
        // was there before.
        Type(Form->Edit1->Widget(), "prev");
        // Set last, since the selection at the moment the dialog opens decides what is picked.
        SetSelection(row.SelStart, row.SelLength);
        Click(Form->Button1);
        EXPECT_EQ(Form->Edit1->Text(), row.Expected);
        // The edit, the search itself and the dialog must agree on the picked word.
        EXPECT_EQ(TFrameFormProbe::SearchString(*Form), row.Expected);
        EXPECT_EQ(Form->FindDialogBox1->FindText(), row.Expected);
    }
}

// ---- Replacing -------------------------------------------------------------

TEST_F(SearchDriverTest, ReplaceAndFindNextReplacesTheOccurrenceAtTheCaretThenSearches) {
    struct Row {
        std::string Name;
        std::string Text;
        int32_t SelStart, SelLength;
        bool Down, MatchCase;
        std::string Find, Replace;
        std::string ExpectedText;
        TSelection Expected;
    };
    // The first row replaces the "abc" at 4, which gives "abc X abc", and goes on to the one at 6.
    // Upwards from 6, inside an occurrence, nothing is replaced and the one at 4 is found. In the
    // row with "hello" the selection covers only "he": where it starts decides, not its length.
    // The last row differs in case, so its text stays unchanged and the selection falls back to a
    // caret at 1.
    const std::vector<Row> rows{
        {"down at an occurrence",
         "abc abc abc",
         4,
         0,
         true,
         true,
         "abc",
         "X",
         "abc X abc",
         {6, 3, FoundCaption(1, 7)}},
        {"up at an occurrence",
         "abc abc abc",
         8,
         0,
         false,
         true,
         "abc",
         "X",
         "abc abc X",
         {4, 3, FoundCaption(1, 5)}},
        {"up without an occurrence",
         "abc abc abc",
         6,
         0,
         false,
         true,
         "abc",
         "X",
         "abc abc abc",
         {4, 3, FoundCaption(1, 5)}},
        {"up, longer replacement",
         "ab ab",
         3,
         0,
         false,
         true,
         "ab",
         "xyz",
         "ab xyz",
         {0, 2, FoundCaption(1, 1)}},
        {"short selection, long pattern",
         "xhello",
         1,
         2,
         true,
         true,
         "hello",
         "HI",
         "xHI",
         {3, 0, NotFoundCaption()}},
        {"ignoring case", "xABCx abc", 1, 3, true, false, "abc", "d", "xdx abc", {4, 3, FoundCaption(1, 5)}},
        {"match case", "xABCx", 1, 3, true, true, "abc", "d", "xABCx", {1, 0, NotFoundCaption()}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        StartWithText(row.Text);
        Click(Form->Button2);
        TReplaceDialogBox& dialog = *Form->ReplaceDialogBox1;
        Type(Controls(dialog).FindCombo->EditWidget(), row.Find);
        Type(Controls(dialog).ReplaceCombo->EditWidget(), row.Replace);
        // A new window searches down and matches case, so only a row that differs needs a click.
        if (!row.Down)
            ClickIndicator(Controls(dialog).DirectionGroup->ItemWidget(0));
        if (!row.MatchCase)
            ClickIndicator(Controls(dialog).CaseCheck->Widget());
        // Comes after the options, because changing one of them drops the length of the selection.
        SetSelection(row.SelStart, row.SelLength);
        Expect(Controls(dialog).ReplaceNextButton, row.Expected);
        EXPECT_EQ(Form->Memo1->Text(), row.ExpectedText);
    }
}

TEST_F(SearchDriverTest, ReplaceAllReportsTheCountAndKeepsTheCaretInTheText) {
    struct Row {
        std::string Name;
        std::string Text;
        int32_t SelStart, SelLength;
        std::string Find, Replace;
        std::string ExpectedText;
        TSelection Expected;
    };
    // In the first row the text shrinks from 5 bytes to 3, so a caret at 5 is brought back to 3. A
    // selection becomes a caret even when nothing is replaced. In "aaaaa" the pairs at 0 and 2 are
    // replaced and the last "a" is left, which gives "bba" and a count of 2.
    const std::vector<Row> rows{
        {"shorter than the caret", "aXbXc", 5, 0, "X", "", "abc", {3, 0, ReplacedCaption(2)}},
        {"no occurrence", "abc", 1, 1, "z", "y", "abc", {1, 0, ReplacedCaption(0)}},
        {"never overlapping", "aaaaa", 1, 0, "aa", "b", "bba", {1, 0, ReplacedCaption(2)}},
        // The second byte of ソ is a "\\" too, but no occurrence begins there.
        {"not on second bytes", Cp932(u8"ソ\\"), 0, 0, "\\", "/", Cp932(u8"ソ/"), {0, 0, ReplacedCaption(1)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        StartWithText(row.Text);
        Click(Form->Button2);
        Type(Controls(*Form->ReplaceDialogBox1).FindCombo->EditWidget(), row.Find);
        Type(Controls(*Form->ReplaceDialogBox1).ReplaceCombo->EditWidget(), row.Replace);
        SetSelection(row.SelStart, row.SelLength);
        Expect(Controls(*Form->ReplaceDialogBox1).ReplaceAllButton, row.Expected);
        EXPECT_EQ(Form->Memo1->Text(), row.ExpectedText);
    }
}

TEST_F(SearchDriverTest, ReplaceAllPassesOverHitsOnTheSecondByteOfACharacter) {
    // The second byte of ビ is 0x72, an "r": a search never selects it, so
    // replacing all leaves ビ whole, with or without case.
    for (const bool matchCase : {true, false}) {
        SCOPED_TRACE(matchCase ? "match case" : "ignoring case");
        StartWithText(Cp932(u8"ビール beer"));
        Click(Form->Button2);
        TReplaceDialogBox& dialog = *Form->ReplaceDialogBox1;
        // Without case the find text is "R", so that both 0x72 and 0x52 would match; either way
        // the only real hit is the last letter of "beer".
        Type(Controls(dialog).FindCombo->EditWidget(), matchCase ? "r" : "R");
        Type(Controls(dialog).ReplaceCombo->EditWidget(), "R");
        if (!matchCase)
            ClickIndicator(Controls(dialog).CaseCheck->Widget());
        ASSERT_EQ(dialog.Division(), matchCase);
        Form->Memo1->SetSelStart(0);
        // A count of 1 shows that the byte inside ビ was neither replaced nor counted.
        Expect(Controls(dialog).ReplaceAllButton, {0, 0, ReplacedCaption(1)});
        EXPECT_EQ(Cp932ToUtf8(Form->Memo1->Text()), U8(u8"ビール beeR"));
    }
}

// One Ctrl+Z must bring back all three occurrences of a replace all, across the line break as
// well. For a single replace, the search that follows it must not add a step of its own.
TEST_F(SearchDriverTest, CtrlZUndoesAReplaceAndAReplaceAllInOneStepEach) {
    StartWithText("one two one\r\none");
    Click(Form->Button2);
    Type(Controls(*Form->ReplaceDialogBox1).FindCombo->EditWidget(), "one");
    Type(Controls(*Form->ReplaceDialogBox1).ReplaceCombo->EditWidget(), "1");
    Click(Controls(*Form->ReplaceDialogBox1).ReplaceAllButton);
    ASSERT_EQ(Form->Memo1->Text(), "1 two 1\r\n1");

    PressCtrlZ(Form->Memo1->Widget());
    EXPECT_EQ(Form->Memo1->Text(), "one two one\r\none");

    // The undo clicked into the memo and so moved the caret; it is set again to the second "one",
    // at 8.
    Form->Memo1->SetSelStart(8);
    Click(Controls(*Form->ReplaceDialogBox1).ReplaceNextButton);
    ASSERT_EQ(Form->Memo1->Text(), "one two 1\r\none");
    PressCtrlZ(Form->Memo1->Widget());
    EXPECT_EQ(Form->Memo1->Text(), "one two one\r\none");
}

} // namespace

#include "app/Frame.h"

#include "codepage/CodePage.h"
#include "codepage/SystemText.h"
#include "components/DialogSize.h"
#include "components/FindDialog.h"
#include "components/ReplaceDialog.h"
#include "editor/DialogBinder.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Edit.h"
#include "platform/Exceptions.h"
#include "platform/Label.h"
#include "platform/Memo.h"
#include "platform/Panel.h"
#include "platform/Strings.h"
#include "platform/UpDown.h"

#include <exception>
#include <filesystem>
#include <optional>

namespace sd {

TFrameForm* FrameForm = nullptr;

namespace {

// The window as laid out at 96 pixels per inch with a 12-pixel font.
constexpr TPoint WindowPosition{201, 115};
constexpr int32_t WindowWidth = 630; // outer size
constexpr int32_t WindowHeight = 494;
constexpr int32_t MemoFontHeight = -16;
constexpr const char* MemoFontFace = "IPAGothic"; // fixed pitch, stands in for "ＭＳ ゴシック"

// One control of the window: its place relative to its parent and its
// alignment. The panels and the memo are aligned, so their places only set
// where they start.
struct TControlRow {
    TControl* Control;
    const char* Name;
    TWinControl* Parent;
    int32_t Left, Top, Width, Height;
    TAlign Align = TAlign::alNone;
};

constexpr const char* TextFile = "Readme.txt";
constexpr const char* HistoryFile = "Find.txt";

// A caption is set for every search: its fixed parts are converted once
// for each code page (a test of the window may use both).
struct TCaptionParts {
    std::string Plain = SystemText(u8"TFindDialogBox & TReplaceDialogBox のテスト");
    std::string NotFound = Plain + SystemText(u8" --- 見つかりませんでした。");
    std::string Start = Plain + SystemText(u8" --- ");
    std::string LineWord = SystemText(u8" 行 ");
    std::string FoundEnd = SystemText(u8" 列目に見つかりました。");
    std::string ReplacedEnd = SystemText(u8" 個置換しました。");
};

const TCaptionParts& CaptionParts() {
    static std::optional<TCaptionParts> parts[2];
    std::optional<TCaptionParts>& page = parts[SystemCodePage() == TCodePage::Utf8 ? 1 : 0];
    if (!page)
        page.emplace();
    return *page;
}

const std::string& PlainCaption() {
    return CaptionParts().Plain;
}

const std::string& NotFoundCaption() {
    return CaptionParts().NotFound;
}

std::string FoundCaption(int32_t line, int32_t column) {
    const TCaptionParts& parts = CaptionParts();
    return parts.Start + std::to_string(line) + parts.LineWord + std::to_string(column) + parts.FoundEnd;
}

std::string ReplacedCaption(int32_t count) {
    const TCaptionParts& parts = CaptionParts();
    return parts.Start + std::to_string(count) + parts.ReplacedEnd;
}

// The folder of the program file, with its final separator.
std::string ProgramFolder() {
    const std::string exe = Application->ExeName();
    return exe.substr(0, exe.find_last_of('/') + 1);
}

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

} // namespace

TFrameForm::TFrameForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("FrameForm");
    SetLeft(WindowPosition.X);
    SetTop(WindowPosition.Y);
    SetSize(WindowWidth, WindowHeight);
    SetCaption(PlainCaption());
    CreateControls();
    BindEvents();
}

TFrameForm::~TFrameForm() = default;

void TFrameForm::CreateControls() {
    Panel1 = new TPanel(this);
    Panel2 = new TPanel(this);
    Label2 = new TLabel(this);
    Label1 = new TLabel(this);
    Button1 = new TButton(this);
    Button4 = new TButton(this);
    Button3 = new TButton(this);
    Edit2 = new TEdit(this);
    UpDown2 = new TUpDown(this);
    Button2 = new TButton(this);
    Edit1 = new TEdit(this);
    Memo1 = new TMemo(this);

    // In the order of the tab positions: the keyboard order follows the
    // order in which the controls get their parent.
    const TControlRow rows[]{
        {Panel1, "Panel1", this, 0, 0, 622, 75, TAlign::alTop},
        {Panel2, "Panel2", this, 0, 75, 622, 385, TAlign::alClient},
        {Label2, "Label2", Panel1, 280, 16, 36, 12},
        {Label1, "Label1", Panel1, 192, 16, 60, 12},
        {Button1, "Button1", Panel1, 8, 8, 73, 25},
        {Button4, "Button4", Panel1, 104, 40, 65, 25},
        {Button3, "Button3", Panel1, 104, 8, 65, 25},
        {Edit2, "Edit2", Panel1, 280, 40, 33, 20},
        {UpDown2, "UpDown2", Panel1, 313, 40, 16, 20},
        {Button2, "Button2", Panel1, 8, 40, 75, 25},
        {Edit1, "Edit1", Panel1, 192, 40, 65, 20},
        {Memo1, "Memo1", Panel2, 1, 1, 620, 383, TAlign::alClient},
    };
    for (const TControlRow& row : rows) {
        row.Control->SetName(row.Name);
        row.Control->SetParent(row.Parent);
        row.Control->SetBounds(row.Left, row.Top, row.Width, row.Height);
        row.Control->SetAlign(row.Align);
    }
    // The Tab key moves only among Button2, Edit1 and Memo1.
    TWinControl* const notTabStops[]{Button1, Button4, Button3, Edit2, UpDown2};
    for (TWinControl* control : notTabStops)
        control->SetTabStop(false);

    Label2->SetCaption(SystemText(u8"ｻｲｽﾞ : "));
    Label1->SetCaption(SystemText(u8"検索文字列"));
    Button1->SetCaption(SystemText(u8"検索ﾀﾞｲｱﾛｸﾞ"));
    Button4->SetCaption(SystemText(u8"下へ検索"));
    Button3->SetCaption(SystemText(u8"上へ検索"));
    Button2->SetCaption(SystemText(u8"置換ﾀﾞｲｱﾛｸﾞ"));

    Edit2->SetText(std::to_string(DefaultDialogSize));
    Edit2->SetAccessibleName(SystemText(u8"ｻｲｽﾞ"));
    UpDown2->SetMin(MinDialogSize);
    UpDown2->SetMax(MaxDialogSize);
    UpDown2->SetPosition(DefaultDialogSize);
    UpDown2->SetWrap(false);
    UpDown2->SetAssociate(Edit2);

    Edit1->SetText("String");
    Edit1->SetAccessibleName(SystemText(u8"検索文字列"));

    Memo1->Font().SetName(MemoFontFace);
    Memo1->Font().SetHeight(MemoFontHeight);
    Memo1->SetHideSelection(false);
    Memo1->SetScrollBars(TMemo::TScrollStyle::ssBoth);
    Memo1->SetWordWrap(false);
    Memo1->SetText("Memo1");
    MemoEditor.SetMemo(Memo1);

    FindDialogBox1 = new TFindDialogBox(this);
    FindDialogBox1->SetName("FindDialogBox1");
    FindDialogBox1->SetTitle(SystemText(u8"検索"));
    FindDialogBox1->SetFindItemIndex(-1);

    ReplaceDialogBox1 = new TReplaceDialogBox(this);
    ReplaceDialogBox1->SetName("ReplaceDialogBox1");
    ReplaceDialogBox1->SetTitle(SystemText(u8"置換"));
    ReplaceDialogBox1->SetFindItemIndex(-1);
    ReplaceDialogBox1->SetReplaceItemIndex(-1);

    Binder = std::make_unique<TDialogBinder>(Search, MemoEditor, *FindDialogBox1, *ReplaceDialogBox1);
}

void TFrameForm::BindEvents() {
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
    Button2->OnClick = [this](TObject* Sender) { Button2Click(Sender); };
    Button3->OnClick = [this](TObject* Sender) { Button3Click(Sender); };
    Button4->OnClick = [this](TObject* Sender) { Button4Click(Sender); };
    Edit1->OnChange = [this](TObject* Sender) { Edit1Change(Sender); };

    FindDialogBox1->OnFind = [this](TObject* Sender) { FindDialogBox1Find(Sender); };
    FindDialogBox1->OnChangeFindText = [this](TObject* Sender) { FindDialogBox1ChangeFindText(Sender); };
    FindDialogBox1->OnChangeDirection = [this](TObject* Sender) { FindDialogBox1ChangeDirection(Sender); };
    FindDialogBox1->OnChangeDivision = [this](TObject* Sender) { FindDialogBox1ChangeDivision(Sender); };
    FindDialogBox1->OnShow = [this](TObject* Sender) { FindDialogBox1Show(Sender); };

    ReplaceDialogBox1->OnFind = [this](TObject* Sender) { ReplaceDialogBox1Find(Sender); };
    ReplaceDialogBox1->OnReplaceFind = [this](TObject* Sender) { ReplaceDialogBox1ReplaceFind(Sender); };
    ReplaceDialogBox1->OnReplaceAll = [this](TObject* Sender) { ReplaceDialogBox1ReplaceAll(Sender); };
    ReplaceDialogBox1->OnChangeFindText = [this](TObject* Sender) {
        ReplaceDialogBox1ChangeFindText(Sender);
    };
    ReplaceDialogBox1->OnChangeDirection = [this](TObject* Sender) {
        ReplaceDialogBox1ChangeDirection(Sender);
    };
    ReplaceDialogBox1->OnChangeDivision = [this](TObject* Sender) {
        ReplaceDialogBox1ChangeDivision(Sender);
    };
    ReplaceDialogBox1->OnShow = [this](TObject* Sender) { ReplaceDialogBox1Show(Sender); };

    // The driver reports in the caption; a search string picked or taken
    // from a dialog goes into Edit1, whose Edit1Change takes it back.
    Search.OnSearchStart = [this] { PlainCaptionWaits = true; };
    Search.OnFound = [this](int32_t line, int32_t column) {
        PlainCaptionWaits = false;
        SetCaption(FoundCaption(line, column));
    };
    Search.OnNotFound = [this] {
        PlainCaptionWaits = false;
        SetCaption(NotFoundCaption());
    };
    Search.OnPickFindText = [this](const std::string& searchString) { Edit1->SetText(searchString); };
    Binder->OnFindTextTaken = [this](const std::string& searchString) { Edit1->SetText(searchString); };
}

// ---- Start and end --------------------------------------------------------

void TFrameForm::FormShow(TObject*) {
    Search.SetSearchString(Edit1->Text());
    const std::string folder = ProgramFolder();
    HistoryFileName = folder + HistoryFile;

    FileName = folder + TextFile;
    // A large text goes on coming into the memo after the window shows, a
    // slice per turn of the event loop: the window answers a close meanwhile.
    Memo1->Lines().LoadFromFile(FileName);
    FileName = HistoryFileName;
    TLinesFile history = ReadLinesFile(FileName);
    HistoryRead = history.Outcome;
    // A history cut short by a NUL byte counts as unreadable: the lists
    // would hold only its head, and the close would write that over the rest.
    if (history.Outcome != TLinesOutcome::Read)
        throw EFOpenError(FullPath(FileName));
    FindDialogBox1->FindItems()->Assign(history.Lines);
    ReplaceDialogBox1->FindItems()->Assign(history.Lines);
    ReplaceDialogBox1->ReplaceItems()->Assign(std::move(history.Lines));
    // What the close compares with, to tell what this window and what
    // another program added.
    HistoryLoaded.Lines = FindDialogBox1->FindItems()->Items();
    HistoryLoaded.Stamp = history.Stamp;
    Search.SetFoundPos(-1);
    Search.SetLastDirection(false);
}

bool TFrameForm::HistoryMayBeWritten() const {
    if (HistoryFileName.empty())
        return false;
    if (!HistoryRead)
        return !Exists(HistoryFileName);
    return *HistoryRead == TLinesOutcome::Read || *HistoryRead == TLinesOutcome::Missing;
}

void TFrameForm::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = true;
    if (!HistoryMayBeWritten())
        return;
    // A failed write is reported, and the window still closes: the old
    // file is left whole by the save. Another instance of the program may
    // keep the same file: what it saved meanwhile is kept.
    try {
        FindDialogBox1->FindItems()->SaveSharedToFile(HistoryFileName, HistoryLoaded);
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}

// ---- Opening the dialogs ---------------------------------------------------

void TFrameForm::Button1Click(TObject*) {
    FindDialogBox1->SetSize(UpDown2->Position());
    FindDialogBox1->Execute();
}

void TFrameForm::Button2Click(TObject*) {
    ReplaceDialogBox1->SetSize(UpDown2->Position());
    ReplaceDialogBox1->Execute();
}

// Each closes the other dialog, picks SearchString from Memo1, puts it into
// the dialog's boxes and places the dialog at the screen's centre.
void TFrameForm::FindDialogBox1Show(TObject*) {
    Binder->Shown(*FindDialogBox1);
}

void TFrameForm::ReplaceDialogBox1Show(TObject*) {
    Binder->Shown(*ReplaceDialogBox1);
}

// ---- Searching -------------------------------------------------------------

void TFrameForm::Button3Click(TObject*) {
    SearchText(false, FindDialogBox1->Division());
}

void TFrameForm::Button4Click(TObject*) {
    SearchText(true, FindDialogBox1->Division());
}

void TFrameForm::FindDialogBox1Find(TObject*) {
    SearchText(FindDialogBox1->Direction(), FindDialogBox1->Division());
}

void TFrameForm::ReplaceDialogBox1Find(TObject*) {
    SearchText(ReplaceDialogBox1->Direction(), ReplaceDialogBox1->Division());
}

// ---- The search string -----------------------------------------------------

void TFrameForm::Edit1Change(TObject*) {
    Search.SetSearchString(Edit1->Text());
}

// SearchString takes the dialog's find text, and Edit1 shows it.
void TFrameForm::FindDialogBox1ChangeFindText(TObject*) {
    Binder->FindTextChanged(FindDialogBox1->FindText());
}

void TFrameForm::ReplaceDialogBox1ChangeFindText(TObject*) {
    Binder->FindTextChanged(ReplaceDialogBox1->FindText());
}

// ---- Restart point ---------------------------------------------------------

// Each sets FoundPos to the selection's start and collapses the selection:
// the next search runs in either direction, from there.
void TFrameForm::FindDialogBox1ChangeDirection(TObject*) {
    Binder->Restart();
}

void TFrameForm::FindDialogBox1ChangeDivision(TObject*) {
    Binder->DivisionChanged(FindDialogBox1->Division());
}

void TFrameForm::ReplaceDialogBox1ChangeDirection(TObject*) {
    Binder->Restart();
}

void TFrameForm::ReplaceDialogBox1ChangeDivision(TObject*) {
    Binder->DivisionChanged(ReplaceDialogBox1->Division());
}

// ---- Replacing -------------------------------------------------------------

// Replaces the dialog's find text at the selection start, if it is there;
// going up, from the start of the inserted text, the search goes on.
void TFrameForm::ReplaceDialogBox1ReplaceFind(TObject*) {
    Binder->ReplaceAtSelection();
    SearchText(ReplaceDialogBox1->Direction(), ReplaceDialogBox1->Division());
}

void TFrameForm::ReplaceDialogBox1ReplaceAll(TObject*) {
    // The memo takes every change: there is always a count.
    SetCaption(ReplacedCaption(Binder->ReplaceAll().value_or(0)));
}

// ---- The search driver -----------------------------------------------------

void TFrameForm::SearchText(bool Direction, bool MatchCase) {
    try {
        Search.SearchText(Direction, MatchCase);
    } catch (...) {
        ShowWaitingCaption();
        throw;
    }
    ShowWaitingCaption();
}

void TFrameForm::ShowWaitingCaption() {
    if (!PlainCaptionWaits)
        return;
    PlainCaptionWaits = false;
    SetCaption(PlainCaption());
}

void TFrameForm::ShowSearchResult() {
    Search.ShowSearchResult();
}

void TFrameForm::PickFindText() {
    Search.PickFindText();
}

int32_t TFrameForm::ReplaceAllText(const std::string& pattern, const std::string& replacement,
                                   bool MatchCase) {
    return Search.ReplaceAllText(pattern, replacement, MatchCase);
}

} // namespace sd

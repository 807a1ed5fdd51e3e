#include "app/Frame.h"

#include "components/FindDialog.h"
#include "components/ReplaceDialog.h"
#include "platform/Application.h"
#include "platform/BusyCursor.h"
#include "platform/Button.h"
#include "codepage/CodePage.h"
#include "codepage/Cp932Codec.h"
#include "platform/Edit.h"
#include "platform/Label.h"
#include "platform/Memo.h"
#include "platform/Panel.h"
#include "platform/Strings.h"
#include "platform/UpDown.h"
#include "text/DataList.h"
#include "text/ToolBox.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace sd {

TFrameForm* FrameForm = nullptr;

namespace {

struct TPlace {
    int32_t Left, Top, Width, Height;
};

// The window as laid out at 96 pixels per inch with a 12-pixel font.
constexpr TPoint kWindowPosition{201, 115};
constexpr int32_t kWindowWidth = 630; // outer size
constexpr int32_t kWindowHeight = 494;
constexpr int32_t kMemoFontHeight = -16;
constexpr const char* kMemoFontFace = "IPAGothic"; // fixed pitch, stands in for "ＭＳ ゴシック"

// Positions relative to the parent; the panels and the memo are aligned, so
// their places only set where they start.
constexpr TPlace kPanel1Place{0, 0, 622, 75};
constexpr TPlace kPanel2Place{0, 75, 622, 385};
constexpr TPlace kLabel2Place{280, 16, 36, 12};
constexpr TPlace kLabel1Place{192, 16, 60, 12};
constexpr TPlace kButton1Place{8, 8, 73, 25};
constexpr TPlace kButton4Place{104, 40, 65, 25};
constexpr TPlace kButton3Place{104, 8, 65, 25};
constexpr TPlace kEdit2Place{280, 40, 33, 20};
constexpr TPlace kUpDown2Place{313, 40, 16, 20};
constexpr TPlace kButton2Place{8, 40, 75, 25};
constexpr TPlace kEdit1Place{192, 40, 65, 20};
constexpr TPlace kMemo1Place{1, 1, 620, 383};

constexpr int32_t kSizeMin = 10;
constexpr int32_t kSizeMax = 20;
constexpr int32_t kSizeDefault = 12;

constexpr const char* kTextFile = "Readme.txt";
constexpr const char* kHistoryFile = "Find.txt";

// A picked search string is at most this many bytes.
constexpr size_t kPickLimit = 64;

// Bytes that end a picked search string: white space and the ASCII signs
// except "@", "_", "`" and "~".
constexpr bool IsFindTextDelimiter(unsigned char b) {
    return b == 0x09 || b == 0x0A || b == 0x0D || (b >= 0x20 && b <= 0x2F) || (b >= 0x3A && b <= 0x3F) ||
           (b >= 0x5B && b <= 0x5E) || (b >= 0x7B && b <= 0x7D);
}

std::string PlainCaption() {
    return Cp932(u8"TFindDialogBox & TReplaceDialogBox のテスト");
}

std::string NotFoundCaption() {
    return PlainCaption() + Cp932(u8" --- 見つかりませんでした。");
}

std::string FoundCaption(int32_t line, int32_t column) {
    return PlainCaption() + Cp932(u8" --- ") + std::to_string(line) + Cp932(u8" 行 ") +
           std::to_string(column) + Cp932(u8" 列目に見つかりました。");
}

std::string ReplacedCaption(int32_t count) {
    return PlainCaption() + Cp932(u8" --- ") + std::to_string(count) + Cp932(u8" 個置換しました。");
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

void Place(TControl* control, const TPlace& place) {
    control->SetBounds(place.Left, place.Top, place.Width, place.Height);
}

int32_t Length(const std::string& s) {
    return static_cast<int32_t>(s.size());
}

} // namespace

TFrameForm::TFrameForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("FrameForm");
    SetLeft(kWindowPosition.X);
    SetTop(kWindowPosition.Y);
    SetSize(kWindowWidth, kWindowHeight);
    SetCaption(PlainCaption());
    CreateControls();
    BindEvents();
}

TFrameForm::~TFrameForm() = default;

void TFrameForm::CreateControls() {
    // The keyboard order follows the order in which the controls get their
    // parent, so they are made in the order of their tab positions.
    Panel1 = new TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Place(Panel1, kPanel1Place);
    Panel1->SetAlign(TAlign::alTop);

    Panel2 = new TPanel(this);
    Panel2->SetName("Panel2");
    Panel2->SetParent(this);
    Place(Panel2, kPanel2Place);
    Panel2->SetAlign(TAlign::alClient);

    Label2 = new TLabel(this);
    Label2->SetName("Label2");
    Label2->SetParent(Panel1);
    Label2->SetCaption(Cp932(u8"ｻｲｽﾞ : "));
    Place(Label2, kLabel2Place);

    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(Panel1);
    Label1->SetCaption(Cp932(u8"検索文字列"));
    Place(Label1, kLabel1Place);

    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(Panel1);
    Button1->SetCaption(Cp932(u8"検索ﾀﾞｲｱﾛｸﾞ"));
    Button1->SetTabStop(false);
    Place(Button1, kButton1Place);

    Button4 = new TButton(this);
    Button4->SetName("Button4");
    Button4->SetParent(Panel1);
    Button4->SetCaption(Cp932(u8"下へ検索"));
    Button4->SetTabStop(false);
    Place(Button4, kButton4Place);

    Button3 = new TButton(this);
    Button3->SetName("Button3");
    Button3->SetParent(Panel1);
    Button3->SetCaption(Cp932(u8"上へ検索"));
    Button3->SetTabStop(false);
    Place(Button3, kButton3Place);

    Edit2 = new TEdit(this);
    Edit2->SetName("Edit2");
    Edit2->SetParent(Panel1);
    Edit2->SetText(std::to_string(kSizeDefault));
    Edit2->SetTabStop(false);
    Edit2->SetAccessibleName(Cp932(u8"ｻｲｽﾞ"));
    Place(Edit2, kEdit2Place);

    UpDown2 = new TUpDown(this);
    UpDown2->SetName("UpDown2");
    UpDown2->SetParent(Panel1);
    UpDown2->SetMin(kSizeMin);
    UpDown2->SetMax(kSizeMax);
    UpDown2->SetPosition(kSizeDefault);
    UpDown2->SetWrap(false);
    UpDown2->SetAssociate(Edit2);
    UpDown2->SetTabStop(false);
    Place(UpDown2, kUpDown2Place);

    Button2 = new TButton(this);
    Button2->SetName("Button2");
    Button2->SetParent(Panel1);
    Button2->SetCaption(Cp932(u8"置換ﾀﾞｲｱﾛｸﾞ"));
    Place(Button2, kButton2Place);

    Edit1 = new TEdit(this);
    Edit1->SetName("Edit1");
    Edit1->SetParent(Panel1);
    Edit1->SetText("String");
    Edit1->SetAccessibleName(Cp932(u8"検索文字列"));
    Place(Edit1, kEdit1Place);

    Memo1 = new TMemo(this);
    Memo1->SetName("Memo1");
    Memo1->SetParent(Panel2);
    Memo1->Font().SetName(kMemoFontFace);
    Memo1->Font().SetHeight(kMemoFontHeight);
    Memo1->SetHideSelection(false);
    Memo1->SetScrollBars(TMemo::TScrollStyle::ssBoth);
    Memo1->SetWordWrap(false);
    Memo1->SetText("Memo1");
    Place(Memo1, kMemo1Place);
    Memo1->SetAlign(TAlign::alClient);

    FindDialogBox1 = new TFindDialogBox(this);
    FindDialogBox1->SetName("FindDialogBox1");
    FindDialogBox1->SetTitle(Cp932(u8"検索"));
    FindDialogBox1->SetFindItemIndex(-1);

    ReplaceDialogBox1 = new TReplaceDialogBox(this);
    ReplaceDialogBox1->SetName("ReplaceDialogBox1");
    ReplaceDialogBox1->SetTitle(Cp932(u8"置換"));
    ReplaceDialogBox1->SetFindItemIndex(-1);
    ReplaceDialogBox1->SetReplaceItemIndex(-1);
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
}

// ---- Start and end --------------------------------------------------------

void TFrameForm::FormShow(TObject*) {
    SearchString = Edit1->Text();
    const std::string folder = ProgramFolder();
    HistoryFileName = folder + kHistoryFile;
    // A history file that is there but cannot be read must survive the
    // close; one that is not there yet may be created.
    HistoryWritable = !Exists(HistoryFileName);

    FileName = folder + kTextFile;
    Memo1->Lines().LoadFromFile(FileName);
    FileName = HistoryFileName;
    FindDialogBox1->FindItems->LoadFromFile(FileName);
    HistoryWritable = true;
    ReplaceDialogBox1->FindItems->LoadFromFile(FileName);
    ReplaceDialogBox1->ReplaceItems->LoadFromFile(FileName);
    FoundPos = -1;
    LastDirection = false;
}

void TFrameForm::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = true;
    if (!HistoryWritable)
        return;
    // A failed write is reported, and the window still closes: the old
    // file is left whole by the save.
    try {
        FindDialogBox1->FindItems->SaveToFile(HistoryFileName);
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

void TFrameForm::FindDialogBox1Show(TObject*) {
    ReplaceDialogBox1->Close();
    PickFindText();
    FindDialogBox1->SetFindText(SearchString);
    FindDialogBox1->SetPosition(TPoint{Screen->Width() / 2, Screen->Height() / 2});
}

void TFrameForm::ReplaceDialogBox1Show(TObject*) {
    FindDialogBox1->Close();
    PickFindText();
    ReplaceDialogBox1->SetFindText(SearchString);
    ReplaceDialogBox1->SetReplaceText(SearchString);
    ReplaceDialogBox1->SetPosition(TPoint{Screen->Width() / 2, Screen->Height() / 2});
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
    SearchString = Edit1->Text();
}

void TFrameForm::FindDialogBox1ChangeFindText(TObject*) {
    SearchString = FindDialogBox1->FindText();
    Edit1->SetText(SearchString);
}

void TFrameForm::ReplaceDialogBox1ChangeFindText(TObject*) {
    SearchString = ReplaceDialogBox1->FindText();
    Edit1->SetText(SearchString);
}

// ---- Restart point ---------------------------------------------------------

void TFrameForm::SetRestartPoint() {
    FoundPos = Memo1->SelStart();
    Memo1->SetSelLength(0);
}

void TFrameForm::FindDialogBox1ChangeDirection(TObject*) {
    SetRestartPoint();
}

void TFrameForm::FindDialogBox1ChangeDivision(TObject*) {
    SetRestartPoint();
}

void TFrameForm::ReplaceDialogBox1ChangeDirection(TObject*) {
    SetRestartPoint();
}

void TFrameForm::ReplaceDialogBox1ChangeDivision(TObject*) {
    SetRestartPoint();
}

// ---- Replacing -------------------------------------------------------------

void TFrameForm::ReplaceDialogBox1ReplaceFind(TObject*) {
    const bool matchCase = ReplaceDialogBox1->Division();
    const std::string replacement = ReplaceDialogBox1->ReplaceText();
    const std::string pattern = ReplaceDialogBox1->FindText();
    const bool replaced = ReplaceSelected(pattern, replacement, matchCase);
    // Going up, the search goes on from the start of the inserted text.
    if (replaced && !ReplaceDialogBox1->Direction())
        Memo1->SetSelStart(Memo1->SelStart() - Length(replacement));
    SearchText(ReplaceDialogBox1->Direction(), ReplaceDialogBox1->Division());
}

void TFrameForm::ReplaceDialogBox1ReplaceAll(TObject*) {
    const int32_t count = ReplaceAllText(ReplaceDialogBox1->FindText(), ReplaceDialogBox1->ReplaceText(),
                                         ReplaceDialogBox1->Division());
    SetCaption(ReplacedCaption(count));
}

// ---- The search driver -----------------------------------------------------
//
// Memo offsets are 0-based, the routines' positions 1-based: offset o is
// position o + 1, and a result r is offset r - 1 (0, not found, becomes -1).

void TFrameForm::SearchText(bool Direction, bool MatchCase) {
    SetCaption(PlainCaption());
    if (SearchString.empty())
        return;
    // A search that found nothing is not run again the same way.
    if (FoundPos == -1 && LastDirection == Direction)
        return;
    LastDirection = Direction;
    int32_t p = Memo1->SelStart();
    if (Direction) {
        // With a match selected, go on one byte after its start, so that
        // overlapping occurrences are found one after another.
        if (Memo1->SelLength() != 0)
            ++p;
        for (;;) {
            FoundPos = StrSearchFrom(SearchString, Memo1->Text(), p + 1, MatchCase) - 1;
            // A hit on the second byte of a double-byte character is no match.
            if (FoundPos == -1 || StrByteKind(Memo1->Text(), FoundPos + 1) != kTrailByte)
                break;
            p = FoundPos + 1;
        }
    } else {
        if (Memo1->SelLength() != 0)
            --p;
        // The last place an occurrence can begin; below 0 nothing fits.
        p = std::min(p, Memo1->TextLength() - Length(SearchString));
        for (;;) {
            FoundPos = StrSearchBackFrom(SearchString, Memo1->Text(), p + 1, MatchCase) - 1;
            if (FoundPos == -1 || StrByteKind(Memo1->Text(), FoundPos + 1) != kTrailByte)
                break;
            p = FoundPos - 1;
        }
    }
    if (FoundPos != -1) {
        Memo1->SetSelStart(FoundPos);
        Memo1->SetSelLength(Length(SearchString));
        Memo1->ScrollCaret();
    } else {
        Memo1->SetSelLength(0);
    }
    ShowSearchResult();
}

void TFrameForm::ShowSearchResult() {
    const int32_t start = Memo1->SelStart();
    const int32_t line = Memo1->LineFromChar(-1);
    const int32_t lineStart = Memo1->LineIndex(line);
    if (FoundPos == -1)
        SetCaption(NotFoundCaption());
    else
        SetCaption(FoundCaption(line + 1, start - lineStart + 1));
}

void TFrameForm::PickFindText() {
    std::string word;
    if (Memo1->SelLength() != 0) {
        word = Memo1->SelText().substr(0, kPickLimit);
    } else {
        const std::string& text = Memo1->Text();
        const size_t start = static_cast<size_t>(Memo1->SelStart());
        if (start < text.size())
            word = text.substr(start, kPickLimit);
    }
    const auto end = std::find_if(word.begin(), word.end(),
                                  [](char c) { return IsFindTextDelimiter(static_cast<unsigned char>(c)); });
    auto n = static_cast<int32_t>(end - word.begin());
    // Leave out the first half of a character that the limit or a delimiter
    // byte cut in two.
    if (n >= 1 && ByteType(word, n - 1) == TMbcsByteType::mbLeadByte)
        --n;
    if (n > 0)
        SearchString = word.substr(0, static_cast<size_t>(n));
    Edit1->SetText(SearchString);
}

bool TFrameForm::ReplaceSelected(const std::string& pattern, const std::string& replacement, bool MatchCase) {
    const int32_t start = Memo1->SelStart();
    Memo1->ScrollCaret();
    // Whether the first occurrence from the selection start begins right
    // there depends only on the pattern's length of bytes from there: the
    // search looks at those, not at the rest of a large text.
    const std::string atStart = Memo1->Text().substr(static_cast<size_t>(start), pattern.size());
    if (StrSearchFrom(pattern, atStart, 1, MatchCase) != 1)
        return false;
    // Select exactly the occurrence, whatever was selected before.
    Memo1->SetSelLength(0);
    Memo1->SetSelLength(Length(pattern));
    Memo1->SetSelText(replacement);
    return true;
}

int32_t TFrameForm::ReplaceAllText(const std::string& pattern, const std::string& replacement,
                                   bool MatchCase) {
    // The copy and the replacing take long on a large text: the busy cursor
    // shows from here until the memo holds the new text.
    const TBusyCursor busy(static_cast<size_t>(Memo1->TextLength()));
    int32_t start = Memo1->SelStart();
    std::string text = Memo1->Text();
    const int32_t count = StrReplaceAll(text, pattern, replacement, MatchCase);
    // One assignment, so that one undo brings the whole text back.
    if (count > 0)
        Memo1->SetText(text);
    start = std::min(start, Memo1->TextLength());
    Memo1->SetSelStart(start);
    Memo1->ScrollCaret();
    return count;
}

} // namespace sd

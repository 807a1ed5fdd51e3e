#include "ReplaceDialog.h"

#include "DialogRules.h"

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "codepage/Cp932Codec.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/RadioGroup.h"

#include <utility>

namespace sd {

namespace {

// Places and sizes for a 12-pixel font, in the order the controls are made.
struct TReplaceLayout {
    TClientSize Client;
    TBounds FindLabel;
    TBounds FindCombo;
    TBounds ReplaceLabel;
    TBounds ReplaceCombo;
    TBounds CaseCheck;
    TBounds EnterAddCheck;
    TBounds FindAddCheck;
    TBounds DirectionGroup;
    TBounds FindNextButton;
    TBounds ReplaceNextButton;
    TBounds ReplaceAllButton;
    TBounds CancelButton;
    TBounds DeleteButton;
    TBounds ClearButton;
};

constexpr TReplaceLayout Layout{
    .Client = {400, 180},
    .FindLabel = {8, 12, 70, 12},
    .FindCombo = {80, 8, 313, 20},
    .ReplaceLabel = {8, 40, 70, 12},
    .ReplaceCombo = {80, 36, 313, 20},
    .CaseCheck = {8, 64, 145, 17},
    .EnterAddCheck = {8, 86, 217, 17},
    .FindAddCheck = {8, 108, 209, 17},
    .DirectionGroup = {228, 72, 65, 49},
    .FindNextButton = {309, 64, 84, 21},
    .ReplaceNextButton = {309, 92, 84, 21},
    .ReplaceAllButton = {309, 120, 84, 21},
    .CancelButton = {309, 148, 84, 21},
    .DeleteButton = {8, 148, 75, 21},
    .ClearButton = {96, 148, 75, 21},
};

// DirectionGroup's items.
constexpr int32_t UpItem = 0;
constexpr int32_t DownItem = 1;

constexpr int32_t NoModalResult = 0;

} // namespace

TReplaceDialogBox::TReplaceDialogBox(TComponent* AOwner) : TComponent(AOwner) {
    FEOption = false;
    FFOption = false;
    CreateControls();
    // After CreateControls, so that the initial states fire no event.
    WireControlEvents();
    new TDestroyWatch(DialogForm, [this] { DialogForm = nullptr; });
}

TReplaceDialogBox::~TReplaceDialogBox() {
    delete std::exchange(DialogForm, nullptr);
}

void TReplaceDialogBox::CreateControls() {
    DialogForm = new TForm(Application);
    const int32_t s = DialogFontSize(*DialogForm);
    DialogForm->SetBorderStyle(TBorderStyle::bsDialog);
    DialogForm->SetFormStyle(TFormStyle::fsStayOnTop);
    SetScaledClientSize(*DialogForm, Layout.Client, s);
    // The top-left corner, not the window, at the centre of the screen.
    DialogForm->SetLeft(Screen->Width() / 2);
    DialogForm->SetTop(Screen->Height() / 2);
    DialogForm->SetCaption(Cp932(u8"置換"));

    FindLabel = NewControl<TLabel>(*DialogForm);
    FindLabel->SetCaption(Cp932(u8"検索文字列 : "));
    SetScaledBounds(*FindLabel, Layout.FindLabel, s);

    FindCombo = NewControl<TComboBox>(*DialogForm);
    FindCombo->SetAccessibleName(Cp932(u8"検索文字列"));
    FindLabel->SetFocusControl(FindCombo);
    SetScaledBounds(*FindCombo, Layout.FindCombo, s);

    ReplaceLabel = NewControl<TLabel>(*DialogForm);
    ReplaceLabel->SetCaption(Cp932(u8"置換文字列 : "));
    SetScaledBounds(*ReplaceLabel, Layout.ReplaceLabel, s);

    ReplaceCombo = NewControl<TComboBox>(*DialogForm);
    ReplaceCombo->SetAccessibleName(Cp932(u8"置換文字列"));
    ReplaceLabel->SetFocusControl(ReplaceCombo);
    SetScaledBounds(*ReplaceCombo, Layout.ReplaceCombo, s);

    CaseCheck = NewControl<TCheckBox>(*DialogForm);
    CaseCheck->SetCaption(Cp932(u8"大文字と小文字を区別"));
    CaseCheck->SetChecked(true);
    SetScaledBounds(*CaseCheck, Layout.CaseCheck, s);

    EnterAddCheck = NewControl<TCheckBox>(*DialogForm);
    EnterAddCheck->SetCaption(Cp932(u8"エンターキーで文字列をリストに追加"));
    EnterAddCheck->SetChecked(false);
    SetScaledBounds(*EnterAddCheck, Layout.EnterAddCheck, s);

    FindAddCheck = NewControl<TCheckBox>(*DialogForm);
    FindAddCheck->SetCaption(Cp932(u8"次を検索時に文字列をリストに追加"));
    FindAddCheck->SetChecked(false);
    SetScaledBounds(*FindAddCheck, Layout.FindAddCheck, s);

    DirectionGroup = NewControl<TRadioGroup>(*DialogForm);
    DirectionGroup->SetCaption(Cp932(u8"検索方向"));
    DirectionGroup->AddItem(Cp932(u8"上へ"));
    DirectionGroup->AddItem(Cp932(u8"下へ"));
    DirectionGroup->SetItemIndex(DownItem);
    SetScaledBounds(*DirectionGroup, Layout.DirectionGroup, s);

    FindNextButton = NewControl<TButton>(*DialogForm);
    FindNextButton->SetCaption(Cp932(u8"次を検索"));
    FindNextButton->SetModalResult(NoModalResult);
    SetScaledBounds(*FindNextButton, Layout.FindNextButton, s);

    ReplaceNextButton = NewControl<TButton>(*DialogForm);
    ReplaceNextButton->SetCaption(Cp932(u8"置換して次に"));
    ReplaceNextButton->SetModalResult(NoModalResult);
    SetScaledBounds(*ReplaceNextButton, Layout.ReplaceNextButton, s);

    ReplaceAllButton = NewControl<TButton>(*DialogForm);
    ReplaceAllButton->SetCaption(Cp932(u8"すべて置換"));
    ReplaceAllButton->SetModalResult(NoModalResult);
    SetScaledBounds(*ReplaceAllButton, Layout.ReplaceAllButton, s);

    CancelButton = NewControl<TButton>(*DialogForm);
    CancelButton->SetCaption(Cp932(u8"キャンセル"));
    CancelButton->SetModalResult(NoModalResult);
    SetScaledBounds(*CancelButton, Layout.CancelButton, s);

    // Delete and Clear act on the combo box that has the focus, so a mouse
    // click on them must leave the focus where it is.
    DeleteButton = NewControl<TButton>(*DialogForm);
    DeleteButton->SetCaption(Cp932(u8"削除"));
    DeleteButton->SetModalResult(NoModalResult);
    DeleteButton->SetFocusOnClick(false);
    SetScaledBounds(*DeleteButton, Layout.DeleteButton, s);

    ClearButton = NewControl<TButton>(*DialogForm);
    ClearButton->SetCaption(Cp932(u8"クリアー"));
    ClearButton->SetModalResult(NoModalResult);
    ClearButton->SetFocusOnClick(false);
    SetScaledBounds(*ClearButton, Layout.ClearButton, s);
}

void TReplaceDialogBox::WireControlEvents() {
    FindCombo->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
        // Enter with any modifiers; the key goes on unchanged.
        if (Key != VK_RETURN || FindCombo->Text().empty())
            return;
        if (FEOption)
            AddFindText();
        DoFind();
    };
    FindCombo->OnChange = [this](TObject*) { DoChangeFindText(); };
    ReplaceCombo->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
        // Only the history; replacing is the buttons' work.
        if (FEOption && Key == VK_RETURN && !ReplaceCombo->Text().empty())
            AddReplaceText();
    };
    ReplaceCombo->OnChange = [this](TObject*) { DoChangeReplaceText(); };
    FindItems = &FindCombo->Items();
    ReplaceItems = &ReplaceCombo->Items();
    CaseCheck->OnClick = [this](TObject*) { DoChangeDivision(); };
    EnterAddCheck->OnClick = [this](TObject*) { FEOption = EnterAddCheck->Checked(); };
    FindAddCheck->OnClick = [this](TObject*) { FFOption = FindAddCheck->Checked(); };
    DirectionGroup->OnClick = [this](TObject*) { DoChangeDirection(); };
    FindNextButton->OnClick = [this](TObject*) {
        // Unlike Enter, this path adds even an empty text.
        if (FFOption)
            AddFindText();
        DoFind();
    };
    ReplaceNextButton->OnClick = [this](TObject*) { DoReplaceFind(); };
    ReplaceAllButton->OnClick = [this](TObject*) { DoReplaceAll(); };
    CancelButton->OnClick = [this](TObject*) { DialogForm->Close(); };
    DeleteButton->OnClick = [this](TObject*) { DeleteHistoryEntry(HistoryTarget()); };
    ClearButton->OnClick = [this](TObject*) { ClearHistory(HistoryTarget()); };
    DialogForm->OnShow = [this](TObject*) {
        DoShow();
        FindCombo->SetFocus();
    };
    DialogForm->OnClose = [this](TObject*, TCloseAction& Action) { DoClose(Action); };
}

void TReplaceDialogBox::ArrangeControls() {
    const int32_t s = DialogFontSize(*DialogForm);
    SetScaledClientSize(*DialogForm, Layout.Client, s);
    SetScaledBounds(*FindLabel, Layout.FindLabel, s);
    SetScaledBounds(*FindCombo, Layout.FindCombo, s);
    SetScaledBounds(*ReplaceLabel, Layout.ReplaceLabel, s);
    SetScaledBounds(*ReplaceCombo, Layout.ReplaceCombo, s);
    SetScaledBounds(*CaseCheck, Layout.CaseCheck, s);
    SetScaledBounds(*EnterAddCheck, Layout.EnterAddCheck, s);
    SetScaledBounds(*FindAddCheck, Layout.FindAddCheck, s);
    SetScaledBounds(*DirectionGroup, Layout.DirectionGroup, s);
    SetScaledBounds(*FindNextButton, Layout.FindNextButton, s);
    SetScaledBounds(*ReplaceNextButton, Layout.ReplaceNextButton, s);
    SetScaledBounds(*ReplaceAllButton, Layout.ReplaceAllButton, s);
    SetScaledBounds(*CancelButton, Layout.CancelButton, s);
    SetScaledBounds(*DeleteButton, Layout.DeleteButton, s);
    SetScaledBounds(*ClearButton, Layout.ClearButton, s);
}

void TReplaceDialogBox::AddFindText() {
    AddToHistory(*FindCombo);
}
void TReplaceDialogBox::AddReplaceText() {
    AddToHistory(*ReplaceCombo);
}

TComboBox& TReplaceDialogBox::HistoryTarget() const {
    return ReplaceCombo->Focused() ? *ReplaceCombo : *FindCombo;
}

void TReplaceDialogBox::Close() {
    DialogForm->Close();
}
void TReplaceDialogBox::Hide() {
    DialogForm->Hide();
}
void TReplaceDialogBox::Show() {
    DialogForm->Show();
}
void TReplaceDialogBox::Execute() {
    DialogForm->Show();
}

void TReplaceDialogBox::SetPosition(const TPoint& P) {
    DialogForm->SetLeft(P.X);
    DialogForm->SetTop(P.Y);
}

std::string TReplaceDialogBox::Title() const {
    return DialogForm->Caption();
}
void TReplaceDialogBox::SetTitle(const std::string& value) {
    DialogForm->SetCaption(value);
}

std::string TReplaceDialogBox::FindText() const {
    return FindCombo->Text();
}
void TReplaceDialogBox::SetFindText(const std::string& value) {
    FindCombo->SetText(value);
}

int32_t TReplaceDialogBox::FindItemIndex() const {
    return FindCombo->ItemIndex();
}
void TReplaceDialogBox::SetFindItemIndex(int32_t value) {
    FindCombo->SetItemIndex(value);
}

std::string TReplaceDialogBox::ReplaceText() const {
    return ReplaceCombo->Text();
}
void TReplaceDialogBox::SetReplaceText(const std::string& value) {
    ReplaceCombo->SetText(value);
}

int32_t TReplaceDialogBox::ReplaceItemIndex() const {
    return ReplaceCombo->ItemIndex();
}
void TReplaceDialogBox::SetReplaceItemIndex(int32_t value) {
    ReplaceCombo->SetItemIndex(value);
}

bool TReplaceDialogBox::Direction() const {
    return DirectionGroup->ItemIndex() != UpItem;
}

void TReplaceDialogBox::SetDirection(bool value) {
    // A new value fires the event twice: once through the group, once here.
    DirectionGroup->SetItemIndex(value ? DownItem : UpItem);
    DoChangeDirection();
}

bool TReplaceDialogBox::Division() const {
    return CaseCheck->Checked();
}

void TReplaceDialogBox::SetDivision(bool value) {
    // A new value fires the event twice: once through the check box, once here.
    CaseCheck->SetChecked(value);
    DoChangeDivision();
}

void TReplaceDialogBox::SetEOption(bool value) {
    FEOption = value;
    EnterAddCheck->SetChecked(value);
}

void TReplaceDialogBox::SetFOption(bool value) {
    FFOption = value;
    FindAddCheck->SetChecked(value);
}

int32_t TReplaceDialogBox::Size() const {
    return DialogFontSize(*DialogForm);
}

void TReplaceDialogBox::SetSize(int32_t value) {
    if (value < MinDialogSize || value > MaxDialogSize)
        return;
    DialogForm->Font().SetHeight(-value);
    ArrangeControls();
}

void TReplaceDialogBox::DoFind() {
    if (OnFind)
        OnFind(this);
}

void TReplaceDialogBox::DoReplaceFind() {
    if (OnReplaceFind)
        OnReplaceFind(this);
}

void TReplaceDialogBox::DoReplaceAll() {
    if (OnReplaceAll)
        OnReplaceAll(this);
}

void TReplaceDialogBox::DoChangeFindText() {
    if (OnChangeFindText)
        OnChangeFindText(this);
}

void TReplaceDialogBox::DoChangeReplaceText() {
    if (OnChangeReplaceText)
        OnChangeReplaceText(this);
}

void TReplaceDialogBox::DoChangeDirection() {
    if (OnChangeDirection)
        OnChangeDirection(this);
}

void TReplaceDialogBox::DoChangeDivision() {
    if (OnChangeDivision)
        OnChangeDivision(this);
}

void TReplaceDialogBox::DoShow() {
    if (OnShow)
        OnShow(this);
}

void TReplaceDialogBox::DoClose(TCloseAction& Action) {
    if (OnClose)
        OnClose(this, Action);
}

} // namespace sd

#include "FindDialog.h"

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
struct TFindLayout {
    TClientSize Client;
    TBounds FindLabel;
    TBounds FindCombo;
    TBounds CaseCheck;
    TBounds EnterAddCheck;
    TBounds FindAddCheck;
    TBounds DirectionGroup;
    TBounds FindNextButton;
    TBounds CancelButton;
    TBounds DeleteButton;
    TBounds ClearButton;
};

constexpr TFindLayout Layout{
    .Client = {392, 140},
    .FindLabel = {8, 12, 70, 12},
    .FindCombo = {80, 8, 305, 20},
    .CaseCheck = {8, 36, 145, 17},
    .EnterAddCheck = {8, 58, 217, 17},
    .FindAddCheck = {8, 80, 209, 17},
    .DirectionGroup = {228, 40, 65, 49},
    .FindNextButton = {309, 40, 75, 21},
    .CancelButton = {309, 72, 75, 21},
    .DeleteButton = {8, 108, 75, 21},
    .ClearButton = {96, 108, 75, 21},
};

// DirectionGroup's items.
constexpr int32_t UpItem = 0;
constexpr int32_t DownItem = 1;

constexpr int32_t NoModalResult = 0;

} // namespace

TFindDialogBox::TFindDialogBox(TComponent* AOwner) : TComponent(AOwner) {
    FEOption = false;
    FFOption = false;
    CreateControls();
    // After CreateControls, so that the initial states fire no event.
    WireControlEvents();
    new TDestroyWatch(DialogForm, [this] { DialogForm = nullptr; });
}

TFindDialogBox::~TFindDialogBox() {
    delete std::exchange(DialogForm, nullptr);
}

void TFindDialogBox::CreateControls() {
    DialogForm = new TForm(Application);
    const int32_t s = DialogFontSize(*DialogForm);
    DialogForm->SetBorderStyle(TBorderStyle::bsDialog);
    DialogForm->SetFormStyle(TFormStyle::fsStayOnTop);
    SetScaledClientSize(*DialogForm, Layout.Client, s);
    // The top-left corner, not the window, at the centre of the screen.
    DialogForm->SetLeft(Screen->Width() / 2);
    DialogForm->SetTop(Screen->Height() / 2);
    DialogForm->SetCaption(Cp932(u8"検索"));

    FindLabel = NewControl<TLabel>(*DialogForm);
    FindLabel->SetCaption(Cp932(u8"検索文字列 : "));
    SetScaledBounds(*FindLabel, Layout.FindLabel, s);

    FindCombo = NewControl<TComboBox>(*DialogForm);
    FindCombo->SetAccessibleName(Cp932(u8"検索文字列"));
    FindLabel->SetFocusControl(FindCombo);
    SetScaledBounds(*FindCombo, Layout.FindCombo, s);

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

    CancelButton = NewControl<TButton>(*DialogForm);
    CancelButton->SetCaption(Cp932(u8"キャンセル"));
    CancelButton->SetModalResult(NoModalResult);
    SetScaledBounds(*CancelButton, Layout.CancelButton, s);

    DeleteButton = NewControl<TButton>(*DialogForm);
    DeleteButton->SetCaption(Cp932(u8"削除"));
    DeleteButton->SetModalResult(NoModalResult);
    SetScaledBounds(*DeleteButton, Layout.DeleteButton, s);

    ClearButton = NewControl<TButton>(*DialogForm);
    ClearButton->SetCaption(Cp932(u8"クリアー"));
    ClearButton->SetModalResult(NoModalResult);
    SetScaledBounds(*ClearButton, Layout.ClearButton, s);
}

void TFindDialogBox::WireControlEvents() {
    FindCombo->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
        // Enter with any modifiers; the key goes on unchanged.
        if (Key != VK_RETURN || FindCombo->Text().empty())
            return;
        if (FEOption)
            AddFindText();
        DoFind();
    };
    FindCombo->OnChange = [this](TObject*) { DoChangeFindText(); };
    FindItems = &FindCombo->Items();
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
    CancelButton->OnClick = [this](TObject*) { DialogForm->Close(); };
    DeleteButton->OnClick = [this](TObject*) { DeleteHistoryEntry(*FindCombo); };
    ClearButton->OnClick = [this](TObject*) { ClearHistory(*FindCombo); };
    DialogForm->OnShow = [this](TObject*) {
        DoShow();
        FindCombo->SetFocus();
    };
    DialogForm->OnClose = [this](TObject*, TCloseAction& Action) { DoClose(Action); };
}

void TFindDialogBox::ArrangeControls() {
    const int32_t s = DialogFontSize(*DialogForm);
    SetScaledClientSize(*DialogForm, Layout.Client, s);
    SetScaledBounds(*FindLabel, Layout.FindLabel, s);
    SetScaledBounds(*FindCombo, Layout.FindCombo, s);
    SetScaledBounds(*CaseCheck, Layout.CaseCheck, s);
    SetScaledBounds(*EnterAddCheck, Layout.EnterAddCheck, s);
    SetScaledBounds(*FindAddCheck, Layout.FindAddCheck, s);
    SetScaledBounds(*DirectionGroup, Layout.DirectionGroup, s);
    SetScaledBounds(*FindNextButton, Layout.FindNextButton, s);
    SetScaledBounds(*CancelButton, Layout.CancelButton, s);
    SetScaledBounds(*DeleteButton, Layout.DeleteButton, s);
    SetScaledBounds(*ClearButton, Layout.ClearButton, s);
}

void TFindDialogBox::AddFindText() {
    AddToHistory(*FindCombo);
}

void TFindDialogBox::Close() {
    DialogForm->Close();
}
void TFindDialogBox::Hide() {
    DialogForm->Hide();
}
void TFindDialogBox::Show() {
    DialogForm->Show();
}
void TFindDialogBox::Execute() {
    DialogForm->Show();
}

void TFindDialogBox::SetPosition(const TPoint& P) {
    DialogForm->SetLeft(P.X);
    DialogForm->SetTop(P.Y);
}

std::string TFindDialogBox::Title() const {
    return DialogForm->Caption();
}
void TFindDialogBox::SetTitle(const std::string& value) {
    DialogForm->SetCaption(value);
}

std::string TFindDialogBox::FindText() const {
    return FindCombo->Text();
}
void TFindDialogBox::SetFindText(const std::string& value) {
    FindCombo->SetText(value);
}

int32_t TFindDialogBox::FindItemIndex() const {
    return FindCombo->ItemIndex();
}
void TFindDialogBox::SetFindItemIndex(int32_t value) {
    FindCombo->SetItemIndex(value);
}

bool TFindDialogBox::Direction() const {
    return DirectionGroup->ItemIndex() != UpItem;
}

void TFindDialogBox::SetDirection(bool value) {
    // A new value fires the event twice: once through the group, once here.
    DirectionGroup->SetItemIndex(value ? DownItem : UpItem);
    DoChangeDirection();
}

bool TFindDialogBox::Division() const {
    return CaseCheck->Checked();
}

void TFindDialogBox::SetDivision(bool value) {
    // A new value fires the event twice: once through the check box, once here.
    CaseCheck->SetChecked(value);
    DoChangeDivision();
}

void TFindDialogBox::SetEOption(bool value) {
    FEOption = value;
    EnterAddCheck->SetChecked(value);
}

void TFindDialogBox::SetFOption(bool value) {
    FFOption = value;
    FindAddCheck->SetChecked(value);
}

int32_t TFindDialogBox::Size() const {
    return DialogFontSize(*DialogForm);
}

void TFindDialogBox::SetSize(int32_t value) {
    if (value < MinDialogSize || value > MaxDialogSize)
        return;
    DialogForm->Font().SetHeight(-value);
    ArrangeControls();
}

void TFindDialogBox::DoFind() {
    if (OnFind)
        OnFind(this);
}

void TFindDialogBox::DoChangeFindText() {
    if (OnChangeFindText)
        OnChangeFindText(this);
}

void TFindDialogBox::DoChangeDirection() {
    if (OnChangeDirection)
        OnChangeDirection(this);
}

void TFindDialogBox::DoChangeDivision() {
    if (OnChangeDivision)
        OnChangeDivision(this);
}

void TFindDialogBox::DoShow() {
    if (OnShow)
        OnShow(this);
}

void TFindDialogBox::DoClose(TCloseAction& Action) {
    if (OnClose)
        OnClose(this, Action);
}

} // namespace sd

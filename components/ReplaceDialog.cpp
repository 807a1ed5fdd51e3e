/*
 * Supplies the replace window's layout table and hands each operation to the same TSearchDialog
 * template as the find dialog, here instantiated for this class. What sets the two apart is the
 * table, with its replace row and two more buttons, and the accessors that pick ReplaceCombo. The
 * options live in this object, while texts and histories live in the combo boxes, so they last no
 * longer than the window.
 */
#include "ReplaceDialog.h"

#include "SearchDialog_p.h"

namespace sd {

namespace {

using Dialog = TSearchDialog<TReplaceDialogBox>;
using enum TDialogPart;

// Places and sizes for a 12-pixel font.
constexpr TLayoutRow ReplaceRows[] = {
    {FindLabel, {8, 12, 70, 12}},           {FindCombo, {80, 8, 313, 20}},
    {ReplaceLabel, {8, 40, 70, 12}},        {ReplaceCombo, {80, 36, 313, 20}},
    {CaseCheck, {8, 64, 145, 17}},          {EnterAddCheck, {8, 86, 217, 17}},
    {FindAddCheck, {8, 108, 209, 17}},      {DirectionGroup, {228, 72, 65, 49}},
    {FindNextButton, {309, 64, 84, 21}},    {ReplaceNextButton, {309, 92, 84, 21}},
    {ReplaceAllButton, {309, 120, 84, 21}}, {CancelButton, {309, 148, 84, 21}},
    {DeleteButton, {8, 148, 75, 21}},       {ClearButton, {96, 148, 75, 21}},
};
// Both combo boxes and the right-hand buttons end at 393, since 80 + 313 = 309 + 84, leaving a
// margin of 7 in the width of 400. The four buttons step down by 28, from 64 to 148; a new row has
// to keep within the height of 180 or raise it.
constexpr TDialogLayout ReplaceLayout{.Client = {400, 180}, .Rows = ReplaceRows};

} // namespace

TReplaceDialogBox::TReplaceDialogBox(TComponent* AOwner) : TComponent(AOwner) {
    // Needs TDialogControls as a complete type, because FControls is a unique_ptr to it and the
    // header just declares it.
    Dialog::Build(*this, u8"置換", ReplaceLayout);
}

TReplaceDialogBox::~TReplaceDialogBox() {
    // The window goes first, in the body; FControls and the event members are destroyed after it.
    // Defined here rather than in the header, as deleting the controls struct needs its full
    // definition.
    Dialog::Destroy(*this);
}

void TReplaceDialogBox::Close() {
    Dialog::Close(*this);
}
void TReplaceDialogBox::Hide() {
    Dialog::Hide(*this);
}
void TReplaceDialogBox::Show() {
    Dialog::Show(*this);
}
void TReplaceDialogBox::Execute() {
    // Does not pass through the virtual Show, so an override of Show alone leaves Execute
    // unchanged.
    Dialog::Show(*this);
}

void TReplaceDialogBox::SetPosition(const TPoint& P) {
    Dialog::SetPosition(*this, P);
}
void TReplaceDialogBox::SetOwnerWidget(QWidget* widget) {
    Dialog::SetOwnerWidget(*this, widget);
}

std::string TReplaceDialogBox::Title() const {
    return Dialog::Title(*this);
}
void TReplaceDialogBox::SetTitle(const std::string& value) {
    Dialog::SetTitle(*this, value);
}

std::string TReplaceDialogBox::FindText() const {
    return Dialog::Text(*this, &TDialogControls::FindCombo);
}
void TReplaceDialogBox::SetFindText(const std::string& value) {
    Dialog::SetText(*this, &TDialogControls::FindCombo, value);
}
int32_t TReplaceDialogBox::FindItemIndex() const {
    return Dialog::ItemIndex(*this, &TDialogControls::FindCombo);
}
void TReplaceDialogBox::SetFindItemIndex(int32_t value) {
    Dialog::SetItemIndex(*this, &TDialogControls::FindCombo, value);
}
TStrings* TReplaceDialogBox::FindItems() const {
    return Dialog::Items(*this, &TDialogControls::FindCombo);
}

std::string TReplaceDialogBox::ReplaceText() const {
    // The member pointer is all that differs from FindText, so both boxes follow the same rules.
    return Dialog::Text(*this, &TDialogControls::ReplaceCombo);
}
void TReplaceDialogBox::SetReplaceText(const std::string& value) {
    Dialog::SetText(*this, &TDialogControls::ReplaceCombo, value);
}
int32_t TReplaceDialogBox::ReplaceItemIndex() const {
    return Dialog::ItemIndex(*this, &TDialogControls::ReplaceCombo);
}
void TReplaceDialogBox::SetReplaceItemIndex(int32_t value) {
    Dialog::SetItemIndex(*this, &TDialogControls::ReplaceCombo, value);
}
TStrings* TReplaceDialogBox::ReplaceItems() const {
    // Reads null once the window is gone, so an owner that saves the history at shutdown has to
    // check it first.
    return Dialog::Items(*this, &TDialogControls::ReplaceCombo);
}

bool TReplaceDialogBox::Direction() const {
    return Dialog::Direction(*this);
}
void TReplaceDialogBox::SetDirection(bool value) {
    Dialog::SetDirection(*this, value);
}

bool TReplaceDialogBox::Division() const {
    return Dialog::Division(*this);
}
void TReplaceDialogBox::SetDivision(bool value) {
    Dialog::SetDivision(*this, value);
}

void TReplaceDialogBox::SetEOption(bool value) {
    Dialog::SetEOption(*this, value);
}
void TReplaceDialogBox::SetFOption(bool value) {
    Dialog::SetFOption(*this, value);
}

int32_t TReplaceDialogBox::Size() const {
    return Dialog::Size(*this);
}
void TReplaceDialogBox::SetSize(int32_t value) {
    Dialog::SetSize(*this, value, ReplaceLayout);
}

void TReplaceDialogBox::SetDesktopManners(bool value) {
    // Takes the layout because turning the manners on also sets the size from the application's
    // font: a height of 24 pixels is clamped to 20, and the window is laid out for that.
    Dialog::SetDesktopManners(*this, value, ReplaceLayout);
}

void TReplaceDialogBox::SetResultLine(bool value) {
    Dialog::SetResultLine(*this, value, ReplaceLayout);
}

void TReplaceDialogBox::ShowResult(TSearchResult result, int32_t index, int32_t total) {
    // For the third of 12 matches index is 3 and total 12.
    Dialog::ShowResult(*this, result, index, total);
}

} // namespace sd

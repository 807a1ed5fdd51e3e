/*
 * Supplies the find window's layout table and passes each operation on to TSearchDialog, the
 * template shared with the replace dialog. The component hands itself over as the first argument,
 * and the template works on its controls and options. Calls that place controls also take the
 * table, and calls about a combo box take a member pointer that picks it. The constructor builds
 * the window before any other call can use it, and the destructor takes it down.
 */
#include "FindDialog.h"

#include "SearchDialog_p.h"

namespace sd {

namespace {

using Dialog = TSearchDialog<TFindDialogBox>;
using enum TDialogPart;

// Places and sizes for a 12-pixel font.
constexpr TLayoutRow FindRows[] = {
    {FindLabel, {8, 12, 70, 12}},        {FindCombo, {80, 8, 305, 20}},
    {CaseCheck, {8, 36, 145, 17}},       {EnterAddCheck, {8, 58, 217, 17}},
    {FindAddCheck, {8, 80, 209, 17}},    {DirectionGroup, {228, 40, 65, 49}},
    {FindNextButton, {309, 40, 75, 21}}, {CancelButton, {309, 72, 75, 21}},
    {DeleteButton, {8, 108, 75, 21}},    {ClearButton, {96, 108, 75, 21}},
};
// The find box ends at 80 + 305 = 385, which leaves a right margin of 7 in the width of 392. With
// an 18-pixel font the client area scales to 588 by 210.
constexpr TDialogLayout FindLayout{.Client = {392, 140}, .Rows = FindRows};

} // namespace

TFindDialogBox::TFindDialogBox(TComponent* AOwner) : TComponent(AOwner) {
    // The caption is the Japanese source text. While this runs, a subclass's Do... overrides are
    // not yet in force.
    Dialog::Build(*this, u8"検索", FindLayout);
}

TFindDialogBox::~TFindDialogBox() {
    // Runs while the event members still exist, as members are destroyed after the destructor's
    // body.
    Dialog::Destroy(*this);
}

void TFindDialogBox::Close() {
    Dialog::Close(*this);
}
void TFindDialogBox::Hide() {
    Dialog::Hide(*this);
}
void TFindDialogBox::Show() {
    Dialog::Show(*this);
}
void TFindDialogBox::Execute() {
    // Goes straight to the shared code, so a subclass that overrides Show must override Execute
    // too.
    Dialog::Show(*this);
}

void TFindDialogBox::SetPosition(const TPoint& P) {
    Dialog::SetPosition(*this, P);
}
void TFindDialogBox::SetOwnerWidget(QWidget* widget) {
    Dialog::SetOwnerWidget(*this, widget);
}

std::string TFindDialogBox::Title() const {
    return Dialog::Title(*this);
}
void TFindDialogBox::SetTitle(const std::string& value) {
    Dialog::SetTitle(*this, value);
}

std::string TFindDialogBox::FindText() const {
    return Dialog::Text(*this, &TDialogControls::FindCombo);
}
void TFindDialogBox::SetFindText(const std::string& value) {
    Dialog::SetText(*this, &TDialogControls::FindCombo, value);
}
int32_t TFindDialogBox::FindItemIndex() const {
    return Dialog::ItemIndex(*this, &TDialogControls::FindCombo);
}
void TFindDialogBox::SetFindItemIndex(int32_t value) {
    Dialog::SetItemIndex(*this, &TDialogControls::FindCombo, value);
}
TStrings* TFindDialogBox::FindItems() const {
    return Dialog::Items(*this, &TDialogControls::FindCombo);
}

bool TFindDialogBox::Direction() const {
    return Dialog::Direction(*this);
}
void TFindDialogBox::SetDirection(bool value) {
    Dialog::SetDirection(*this, value);
}

bool TFindDialogBox::Division() const {
    return Dialog::Division(*this);
}
void TFindDialogBox::SetDivision(bool value) {
    Dialog::SetDivision(*this, value);
}

void TFindDialogBox::SetEOption(bool value) {
    Dialog::SetEOption(*this, value);
}
void TFindDialogBox::SetFOption(bool value) {
    Dialog::SetFOption(*this, value);
}

int32_t TFindDialogBox::Size() const {
    return Dialog::Size(*this);
}
void TFindDialogBox::SetSize(int32_t value) {
    // Sizes are worked out from the 12-pixel table, so it goes along with each change of font.
    Dialog::SetSize(*this, value, FindLayout);
}

void TFindDialogBox::SetDesktopManners(bool value) {
    Dialog::SetDesktopManners(*this, value, FindLayout);
}

void TFindDialogBox::SetResultLine(bool value) {
    Dialog::SetResultLine(*this, value, FindLayout);
}

void TFindDialogBox::ShowResult(TSearchResult result, int32_t index, int32_t total) {
    Dialog::ShowResult(*this, result, index, total);
}

} // namespace sd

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
constexpr TDialogLayout FindLayout{.Client = {392, 140}, .Rows = FindRows};

} // namespace

TFindDialogBox::TFindDialogBox(TComponent* AOwner) : TComponent(AOwner) {
    Dialog::Build(*this, u8"検索", FindLayout);
}

TFindDialogBox::~TFindDialogBox() {
    delete DialogForm.Get();
}

void TFindDialogBox::SetPosition(const TPoint& P) {
    Dialog::SetPosition(*this, P);
}

bool TFindDialogBox::Direction() const {
    return Dialog::Direction(*this);
}
void TFindDialogBox::SetDirection(bool value) {
    Dialog::SetDirection(*this, value);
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
    Dialog::SetSize(*this, value, FindLayout);
}

} // namespace sd

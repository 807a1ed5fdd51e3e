#include "SearchDialog_p.h"

#include "codepage/SystemText.h"
#include "platform/Application.h"

namespace sd {

namespace {

constexpr int32_t NoModalResult = 0;

// A new control owned by the window and given it as parent.
template <typename TControlClass> TControlClass* NewControl(TForm& form) {
    auto* control = new TControlClass(&form);
    control->SetParent(&form);
    return control;
}

} // namespace

TForm* NewDialogWindow(std::u8string_view caption) {
    auto* form = new TForm(Application);
    form->SetBorderStyle(TBorderStyle::bsDialog);
    form->SetFormStyle(TFormStyle::fsStayOnTop);
    // The top-left corner, not the window, at the centre of the screen.
    form->SetLeft(Screen->Width() / 2);
    form->SetTop(Screen->Height() / 2);
    form->SetCaption(SystemText(caption));
    return form;
}

TLabel* NewLabel(TForm& form, std::u8string_view caption) {
    auto* label = NewControl<TLabel>(form);
    label->SetCaption(SystemText(caption));
    return label;
}

TComboBox* NewCombo(TForm& form, TLabel& label, std::u8string_view accessibleName) {
    auto* combo = NewControl<TComboBox>(form);
    combo->SetAccessibleName(SystemText(accessibleName));
    label.SetFocusControl(combo);
    return combo;
}

TCheckBox* NewCheckBox(TForm& form, std::u8string_view caption, bool checked) {
    auto* check = NewControl<TCheckBox>(form);
    check->SetCaption(SystemText(caption));
    check->SetChecked(checked);
    return check;
}

TRadioGroup* NewDirectionGroup(TForm& form) {
    auto* group = NewControl<TRadioGroup>(form);
    group->SetCaption(SystemText(u8"検索方向"));
    group->AddItem(SystemText(u8"上へ"));
    group->AddItem(SystemText(u8"下へ"));
    group->SetItemIndex(DownItem);
    return group;
}

TButton* NewButton(TForm& form, std::u8string_view caption) {
    auto* button = NewControl<TButton>(form);
    button->SetCaption(SystemText(caption));
    button->SetModalResult(NoModalResult);
    return button;
}

} // namespace sd

// What a search dialog is made of and does, written once for the find and the
// replace dialog (the replace dialog is the find dialog with a replace row
// and two more buttons): the builder that makes the window and its controls
// in tab order, the layout tables, the wiring of the controls to the dialog's
// dispatchers, and the properties that take more than a line.
//
// TSearchDialog is a template over the dialog's class because the two
// classes share no base beyond TComponent; it fills their public control
// members and calls their protected dispatchers, as their friend. Internal to
// the dialogs; not installed.
#pragma once

#include "components/DialogRules_p.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/RadioGroup.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sd {

// The controls of a search dialog, in tab order.
enum class TDialogPart {
    FindLabel,
    FindCombo,
    ReplaceLabel,
    ReplaceCombo,
    CaseCheck,
    EnterAddCheck,
    FindAddCheck,
    DirectionGroup,
    FindNextButton,
    ReplaceNextButton,
    ReplaceAllButton,
    CancelButton,
    DeleteButton,
    ClearButton,
};

// Where one control sits for a LayoutFontHeight font.
struct TLayoutRow {
    TDialogPart Part;
    TBounds Bounds;
};

// A dialog's layout as data: the client size and a row for each control,
// read when the window is built and again when its font size changes.
struct TDialogLayout {
    TClientSize Client;
    std::span<const TLayoutRow> Rows;
};

// DirectionGroup's items.
constexpr int32_t UpItem = 0;
constexpr int32_t DownItem = 1;

// The controls, each made with its caption (UTF-8 in the source) and given
// the window as owner and parent: the parent order is the tab order.
//
// The window, owned by the application object: a fixed dialog frame that
// stays on top, its top-left corner (not its centre) at the screen's centre.
TForm* NewDialogWindow(std::u8string_view caption);
TLabel* NewLabel(TForm& form, std::u8string_view caption);
// An editable combo box that label hands the focus to.
TComboBox* NewCombo(TForm& form, TLabel& label, std::u8string_view accessibleName);
TCheckBox* NewCheckBox(TForm& form, std::u8string_view caption, bool checked);
// "上へ" and "下へ", down selected.
TRadioGroup* NewDirectionGroup(TForm& form);
// A button that answers no modal result: the dialogs are not modal.
TButton* NewButton(TForm& form, std::u8string_view caption);

template <typename TDialog> class TSearchDialog {
public:
    // The replace dialog has the replace row and its two buttons.
    static constexpr bool ForReplace = requires { &TDialog::ReplaceCombo; };

    // Makes the window and its controls, in tab order, into the dialog's
    // members, lays them out, and wires them last, so that the initial
    // states fire no event.
    static void Build(TDialog& d, std::u8string_view caption, const TDialogLayout& layout) {
        d.DialogForm = NewDialogWindow(caption);
        TForm& form = *d.DialogForm;
        d.FindLabel = NewLabel(form, u8"検索文字列 : ");
        d.FindCombo = NewCombo(form, *d.FindLabel, u8"検索文字列");
        if constexpr (ForReplace) {
            d.ReplaceLabel = NewLabel(form, u8"置換文字列 : ");
            d.ReplaceCombo = NewCombo(form, *d.ReplaceLabel, u8"置換文字列");
        }
        d.CaseCheck = NewCheckBox(form, u8"大文字と小文字を区別", true);
        d.EnterAddCheck = NewCheckBox(form, u8"エンターキーで文字列をリストに追加", false);
        d.FindAddCheck = NewCheckBox(form, u8"次を検索時に文字列をリストに追加", false);
        d.DirectionGroup = NewDirectionGroup(form);
        d.FindNextButton = NewButton(form, u8"次を検索");
        if constexpr (ForReplace) {
            d.ReplaceNextButton = NewButton(form, u8"置換して次に");
            d.ReplaceAllButton = NewButton(form, u8"すべて置換");
        }
        d.CancelButton = NewButton(form, u8"キャンセル");
        d.DeleteButton = NewButton(form, u8"削除");
        d.ClearButton = NewButton(form, u8"クリアー");
        if constexpr (ForReplace) {
            // Delete and Clear act on the combo box that has the focus, so a
            // mouse click on them must leave the focus where it is.
            d.DeleteButton->SetFocusOnClick(false);
            d.ClearButton->SetFocusOnClick(false);
        }
        Arrange(d, layout);
        Wire(d);
    }

    // The client size and every control's bounds, scaled to the window's font.
    static void Arrange(TDialog& d, const TDialogLayout& layout) {
        const int32_t s = DialogFontSize(*d.DialogForm);
        SetScaledClientSize(*d.DialogForm, layout.Client, s);
        for (const TLayoutRow& row : layout.Rows)
            SetScaledBounds(*Control(d, row.Part), row.Bounds, s);
    }

    static void SetPosition(TDialog& d, const TPoint& P) {
        d.DialogForm->SetLeft(P.X);
        d.DialogForm->SetTop(P.Y);
    }

    static bool Direction(const TDialog& d) { return d.DirectionGroup->ItemIndex() != UpItem; }

    static void SetDirection(TDialog& d, bool value) {
        // A new value fires the event twice: once through the group, once here.
        d.DirectionGroup->SetItemIndex(value ? DownItem : UpItem);
        d.DoChangeDirection();
    }

    static void SetDivision(TDialog& d, bool value) {
        // A new value fires the event twice: once through the check box, once here.
        d.CaseCheck->SetChecked(value);
        d.DoChangeDivision();
    }

    static void SetEOption(TDialog& d, bool value) {
        d.FEOption = value;
        d.EnterAddCheck->SetChecked(value);
    }

    static void SetFOption(TDialog& d, bool value) {
        d.FFOption = value;
        d.FindAddCheck->SetChecked(value);
    }

    static int32_t Size(const TDialog& d) { return DialogFontSize(*d.DialogForm); }

    // A size outside the range is ignored.
    static void SetSize(TDialog& d, int32_t value, const TDialogLayout& layout) {
        if (value < MinDialogSize || value > MaxDialogSize)
            return;
        d.DialogForm->Font().SetHeight(-value);
        Arrange(d, layout);
    }

private:
    static void Wire(TDialog& d) {
        d.FindCombo->OnKeyDown = [&d](TObject*, uint16_t& Key, TShiftState) {
            // Enter with any modifiers; the key goes on unchanged.
            if (Key != VK_RETURN || d.FindCombo->Text().empty())
                return;
            if (d.FEOption)
                AddToHistory(*d.FindCombo);
            d.DoFind();
        };
        d.FindCombo->OnChange = [&d](TObject*) { d.DoChangeFindText(); };
        d.FindItems = &d.FindCombo->Items();
        if constexpr (ForReplace) {
            d.ReplaceCombo->OnKeyDown = [&d](TObject*, uint16_t& Key, TShiftState) {
                // Only the history; replacing is the buttons' work.
                if (d.FEOption && Key == VK_RETURN && !d.ReplaceCombo->Text().empty())
                    AddToHistory(*d.ReplaceCombo);
            };
            d.ReplaceCombo->OnChange = [&d](TObject*) { d.DoChangeReplaceText(); };
            d.ReplaceItems = &d.ReplaceCombo->Items();
        }
        d.CaseCheck->OnClick = [&d](TObject*) { d.DoChangeDivision(); };
        d.EnterAddCheck->OnClick = [&d](TObject*) { d.FEOption = d.EnterAddCheck->Checked(); };
        d.FindAddCheck->OnClick = [&d](TObject*) { d.FFOption = d.FindAddCheck->Checked(); };
        d.DirectionGroup->OnClick = [&d](TObject*) { d.DoChangeDirection(); };
        d.FindNextButton->OnClick = [&d](TObject*) {
            // Unlike Enter, this path adds even an empty text.
            if (d.FFOption)
                AddToHistory(*d.FindCombo);
            d.DoFind();
        };
        if constexpr (ForReplace) {
            d.ReplaceNextButton->OnClick = [&d](TObject*) { d.DoReplaceFind(); };
            d.ReplaceAllButton->OnClick = [&d](TObject*) { d.DoReplaceAll(); };
        }
        d.CancelButton->OnClick = [&d](TObject*) { d.DialogForm->Close(); };
        d.DeleteButton->OnClick = [&d](TObject*) { DeleteHistoryEntry(HistoryTarget(d)); };
        d.ClearButton->OnClick = [&d](TObject*) { ClearHistory(HistoryTarget(d)); };
        d.DialogForm->OnShow = [&d](TObject*) {
            d.DoShow();
            d.FindCombo->SetFocus();
        };
        d.DialogForm->OnClose = [&d](TObject*, TCloseAction& Action) { d.DoClose(Action); };
    }

    // The combo box that Delete and Clear act on: in the replace dialog the
    // replace box when it has the focus.
    static TComboBox& HistoryTarget(const TDialog& d) {
        if constexpr (ForReplace) {
            if (d.ReplaceCombo->Focused())
                return *d.ReplaceCombo;
        }
        return *d.FindCombo;
    }

    // The control a layout row names; the replace dialog's own parts exist
    // only there.
    static TControl* Control(const TDialog& d, TDialogPart part) {
        switch (part) {
        case TDialogPart::FindLabel:
            return d.FindLabel;
        case TDialogPart::FindCombo:
            return d.FindCombo;
        case TDialogPart::ReplaceLabel:
            if constexpr (ForReplace)
                return d.ReplaceLabel;
            break;
        case TDialogPart::ReplaceCombo:
            if constexpr (ForReplace)
                return d.ReplaceCombo;
            break;
        case TDialogPart::CaseCheck:
            return d.CaseCheck;
        case TDialogPart::EnterAddCheck:
            return d.EnterAddCheck;
        case TDialogPart::FindAddCheck:
            return d.FindAddCheck;
        case TDialogPart::DirectionGroup:
            return d.DirectionGroup;
        case TDialogPart::FindNextButton:
            return d.FindNextButton;
        case TDialogPart::ReplaceNextButton:
            if constexpr (ForReplace)
                return d.ReplaceNextButton;
            break;
        case TDialogPart::ReplaceAllButton:
            if constexpr (ForReplace)
                return d.ReplaceAllButton;
            break;
        case TDialogPart::CancelButton:
            return d.CancelButton;
        case TDialogPart::DeleteButton:
            return d.DeleteButton;
        case TDialogPart::ClearButton:
            return d.ClearButton;
        }
        return nullptr;
    }
};

} // namespace sd

// What a search dialog is made of and does, written once for the find and the
// replace dialog (the replace dialog is the find dialog with a replace row
// and two more buttons): the builder that makes the window and its controls
// in tab order, the layout tables, the wiring of the controls to the dialog's
// dispatchers, and the properties that take more than a line.
//
// TSearchDialog is a template over the dialog's class because the two
// classes share no base beyond TComponent; it fills their private controls
// (DialogControls_p.h) and calls their protected dispatchers, as their
// friend. Internal to the dialogs; not installed.
#pragma once

#include "components/DialogCaptions_p.h"
#include "components/DialogControls_p.h"
#include "components/DialogManners_p.h"
#include "components/DialogRules_p.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/RadioGroup.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

// The controls of a search dialog, in the order they are made: the tab order
// of the test program's dialogs.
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

// The parts of the rows as a reader goes through the layout: row by row from
// the top, a row being the controls whose heights overlap one another's; in
// a row, column by column from the left, a column being the controls whose
// widths overlap, each top to bottom. The tab order of the adopted dialogs.
std::vector<TDialogPart> RowByRowOrder(std::span<const TLayoutRow> rows);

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
    static constexpr bool ForReplace = requires(const TDialog& d) { d.ReplaceText(); };

    // Makes the window and its controls, in tab order, lays them out, and
    // wires them last, so that the initial states fire no event.
    static void Build(TDialog& d, std::u8string_view caption, const TDialogLayout& layout) {
        d.FControls = std::make_unique<TDialogControls>();
        TDialogControls& c = *d.FControls;
        c.DialogForm = NewDialogWindow(caption);
        TForm& form = *c.DialogForm;
        c.FindLabel = NewLabel(form, u8"検索文字列 : ");
        c.FindCombo = NewCombo(form, *c.FindLabel, u8"検索文字列");
        if constexpr (ForReplace) {
            c.ReplaceLabel = NewLabel(form, u8"置換文字列 : ");
            c.ReplaceCombo = NewCombo(form, *c.ReplaceLabel, u8"置換文字列");
        }
        c.CaseCheck = NewCheckBox(form, u8"大文字と小文字を区別", true);
        c.EnterAddCheck = NewCheckBox(form, u8"エンターキーで文字列をリストに追加", false);
        c.FindAddCheck = NewCheckBox(form, u8"次を検索時に文字列をリストに追加", false);
        c.DirectionGroup = NewDirectionGroup(form);
        c.FindNextButton = NewButton(form, u8"次を検索");
        if constexpr (ForReplace) {
            c.ReplaceNextButton = NewButton(form, u8"置換して次に");
            c.ReplaceAllButton = NewButton(form, u8"すべて置換");
        }
        c.CancelButton = NewButton(form, u8"キャンセル");
        c.DeleteButton = NewButton(form, u8"削除");
        c.ClearButton = NewButton(form, u8"クリアー");
        if constexpr (ForReplace) {
            // Delete and Clear act on the combo box that has the focus, so a
            // mouse click on them must leave the focus where it is.
            c.DeleteButton->SetFocusOnClick(false);
            c.ClearButton->SetFocusOnClick(false);
        }
        ShowCaptions(c);
        Arrange(d, layout);
        WatchLanguage(form, [&d, &c, &layout] {
            ShowCaptions(c);
            Arrange(d, layout);
        });
        Wire(d);
    }

    // With the desktop's manners the tab order goes row by row as the
    // controls are laid out, and a right-to-left application sees the
    // layout mirrored; without them both are as the controls were made.
    static void SetDesktopManners(TDialog& d, bool value, const TDialogLayout& layout) {
        d.FDesktopManners = value;
        ApplyDesktopManners(*d.FControls, value, [&d](int32_t size) { d.SetSize(size); });
        if (!Live(d))
            return;
        // Made last, so that the controls before it keep their order.
        TDialogControls& c = *d.FControls;
        if (value && !c.ResultLine)
            c.ResultLine = NewLabel(*c.DialogForm, u8"");
        if (c.ResultLine)
            c.ResultLine->SetVisible(ShowsResultLine(d));
        std::vector<TDialogPart> order;
        if (value) {
            order = RowByRowOrder(layout.Rows);
        } else {
            for (const TLayoutRow& row : layout.Rows)
                order.push_back(row.Part);
            std::sort(order.begin(), order.end());
        }
        int32_t tabOrder = 0;
        for (TDialogPart part : order)
            if (auto* control = dynamic_cast<TWinControl*>(Control(*d.FControls, part)))
                control->SetTabOrder(tabOrder++);
        Arrange(d, layout);
    }

    static void SetResultLine(TDialog& d, bool value, const TDialogLayout& layout) {
        d.FResultLine = value;
        if (const TDialogControls* c = Live(d); c && c->ResultLine) {
            c->ResultLine->SetVisible(ShowsResultLine(d));
            Arrange(d, layout);
        }
    }

    static void ShowResult(TDialog& d, TSearchResult result, int32_t index, int32_t total) {
        if (const TDialogControls* c = Live(d); c && ShowsResultLine(d))
            ShowResultText(*c, result, index, total);
    }

    // Destroys the window with its controls.
    static void Destroy(TDialog& d) { delete d.FControls->DialogForm.Get(); }

    // The operations and properties. The application object may destroy the
    // window, and with it the controls, before the dialog (at shutdown):
    // from then on the operations do nothing and the properties read their
    // defaults.

    static void Close(TDialog& d) {
        if (TForm* form = Window(d))
            form->Close();
    }

    static void Hide(TDialog& d) {
        if (TForm* form = Window(d))
            form->Hide();
    }

    static void Show(TDialog& d) {
        if (TForm* form = Window(d))
            form->Show();
    }

    static void SetPosition(TDialog& d, const TPoint& P) {
        if (TForm* form = Window(d)) {
            form->SetLeft(P.X);
            form->SetTop(P.Y);
        }
    }

    static void SetOwnerWidget(TDialog& d, QWidget* widget) {
        if (TForm* form = Window(d))
            form->SetOwnerWidget(widget);
    }

    static std::string Title(const TDialog& d) {
        const TForm* form = Window(d);
        return form ? form->Caption() : std::string();
    }

    static void SetTitle(TDialog& d, const std::string& value) {
        if (TForm* form = Window(d))
            form->SetCaption(value);
    }

    // The find box or the replace box.
    using TComboPart = TComboBox* TDialogControls::*;

    static std::string Text(const TDialog& d, TComboPart combo) {
        const TDialogControls* c = Live(d);
        return c ? (c->*combo)->Text() : std::string();
    }

    static void SetText(TDialog& d, TComboPart combo, const std::string& value) {
        if (const TDialogControls* c = Live(d))
            (c->*combo)->SetText(value);
    }

    static int32_t ItemIndex(const TDialog& d, TComboPart combo) {
        const TDialogControls* c = Live(d);
        return c ? (c->*combo)->ItemIndex() : NoItem;
    }

    static void SetItemIndex(TDialog& d, TComboPart combo, int32_t value) {
        if (const TDialogControls* c = Live(d))
            (c->*combo)->SetItemIndex(value);
    }

    static TStrings* Items(const TDialog& d, TComboPart combo) {
        const TDialogControls* c = Live(d);
        return c ? &(c->*combo)->Items() : nullptr;
    }

    static bool Direction(const TDialog& d) {
        const TDialogControls* c = Live(d);
        return !c || c->DirectionGroup->ItemIndex() != UpItem;
    }

    static void SetDirection(TDialog& d, bool value) {
        const TDialogControls* c = Live(d);
        if (!c)
            return;
        // A new value fires the event twice: once through the group, once here.
        c->DirectionGroup->SetItemIndex(value ? DownItem : UpItem);
        d.DoChangeDirection();
    }

    static bool Division(const TDialog& d) {
        const TDialogControls* c = Live(d);
        return !c || c->CaseCheck->Checked();
    }

    static void SetDivision(TDialog& d, bool value) {
        const TDialogControls* c = Live(d);
        if (!c)
            return;
        // A new value fires the event twice: once through the check box, once here.
        c->CaseCheck->SetChecked(value);
        d.DoChangeDivision();
    }

    static void SetEOption(TDialog& d, bool value) {
        d.FEOption = value;
        if (const TDialogControls* c = Live(d))
            c->EnterAddCheck->SetChecked(value);
    }

    static void SetFOption(TDialog& d, bool value) {
        d.FFOption = value;
        if (const TDialogControls* c = Live(d))
            c->FindAddCheck->SetChecked(value);
    }

    static int32_t Size(const TDialog& d) {
        TForm* form = Window(d);
        return form ? DialogFontSize(*form) : DefaultDialogSize;
    }

    // A size outside the range is ignored.
    static void SetSize(TDialog& d, int32_t value, const TDialogLayout& layout) {
        const TDialogControls* c = Live(d);
        if (!c || value < MinDialogSize || value > MaxDialogSize)
            return;
        c->DialogForm->Font().SetHeight(-value);
        Arrange(d, layout);
    }

private:
    // What an item index reads when no item is selected.
    static constexpr int32_t NoItem = -1;

    static TForm* Window(const TDialog& d) { return d.FControls->DialogForm.Get(); }

    static bool ShowsResultLine(const TDialog& d) { return d.FDesktopManners && d.FResultLine; }

    // The result line under the controls, in LayoutFontHeight units: its
    // side margins, the gap above and below it, a label's height.
    static constexpr int32_t ResultGap = 4;
    static constexpr int32_t ResultHeight = 17;
    static constexpr int32_t ResultMargin = 8;

    // The controls, while the window that owns them is there.
    static const TDialogControls* Live(const TDialog& d) { return Window(d) ? d.FControls.get() : nullptr; }

    // The client size and every control's bounds, scaled to the window's
    // font and widened where a caption needs it; mirrored in the window's
    // width when the adopted dialog is right to left (Qt mirrors what a
    // layout places, not what is placed by the pixel).
    static void Arrange(const TDialog& d, const TDialogLayout& layout) {
        const TDialogControls& c = *d.FControls;
        const int32_t s = DialogFontSize(*c.DialogForm);
        TClientSize client = ScaledClientSize(layout.Client, s);
        std::vector<TPlacedControl> placed;
        for (const TLayoutRow& row : layout.Rows)
            placed.push_back({Control(c, row.Part), ScaledBounds(row.Bounds, s)});
        FitCaptions(placed, client);
        if (c.ResultLine && ShowsResultLine(d)) {
            // Under the controls, across the window, a gap above and below.
            const TBounds unit = ScaledBounds({ResultMargin, ResultGap, 0, ResultHeight}, s);
            placed.push_back(
                {c.ResultLine,
                 {unit.Left, client.Height + unit.Top, client.Width - 2 * unit.Left, unit.Height}});
            client.Height += 2 * unit.Top + unit.Height;
        }
        if (d.FDesktopManners && RightToLeft(*c.DialogForm))
            for (TPlacedControl& p : placed)
                p.Bounds.Left = client.Width - p.Bounds.Left - p.Bounds.Width;
        c.DialogForm->SetClientWidth(client.Width);
        c.DialogForm->SetClientHeight(client.Height);
        for (const TPlacedControl& p : placed)
            p.Control->SetBounds(p.Bounds.Left, p.Bounds.Top, p.Bounds.Width, p.Bounds.Height);
    }

    static void Wire(TDialog& d) {
        const TDialogControls& c = *d.FControls;
        c.FindCombo->OnKeyDown = [&d, &c](TObject*, uint16_t& Key, TShiftState) {
            // Enter with any modifiers; the key goes on unchanged.
            if (Key != VK_RETURN || c.FindCombo->Text().empty())
                return;
            if (d.FEOption)
                AddToHistory(*c.FindCombo);
            d.DoFind();
        };
        c.FindCombo->OnChange = [&d](TObject*) { d.DoChangeFindText(); };
        if constexpr (ForReplace) {
            c.ReplaceCombo->OnKeyDown = [&d, &c](TObject*, uint16_t& Key, TShiftState) {
                // The history, and with the desktop's manners the next match
                // as in the find box; replacing is the buttons' work.
                if (Key != VK_RETURN)
                    return;
                if (d.FEOption && !c.ReplaceCombo->Text().empty())
                    AddToHistory(*c.ReplaceCombo);
                if (d.FDesktopManners && !c.FindCombo->Text().empty())
                    d.DoFind();
            };
            c.ReplaceCombo->OnChange = [&d](TObject*) { d.DoChangeReplaceText(); };
        }
        c.CaseCheck->OnClick = [&d](TObject*) { d.DoChangeDivision(); };
        c.EnterAddCheck->OnClick = [&d, &c](TObject*) { d.FEOption = c.EnterAddCheck->Checked(); };
        c.FindAddCheck->OnClick = [&d, &c](TObject*) { d.FFOption = c.FindAddCheck->Checked(); };
        c.DirectionGroup->OnClick = [&d](TObject*) { d.DoChangeDirection(); };
        c.FindNextButton->OnClick = [&d, &c](TObject*) {
            // Unlike Enter, this path adds even an empty text.
            if (d.FFOption)
                AddToHistory(*c.FindCombo);
            d.DoFind();
        };
        if constexpr (ForReplace) {
            c.ReplaceNextButton->OnClick = [&d](TObject*) { d.DoReplaceFind(); };
            c.ReplaceAllButton->OnClick = [&d](TObject*) { d.DoReplaceAll(); };
        }
        c.CancelButton->OnClick = [&c](TObject*) { c.DialogForm->Close(); };
        c.DeleteButton->OnClick = [&d, &c](TObject*) {
            DeleteHistoryEntry(HistoryTarget(c));
            if (ShowsResultLine(d))
                ShowEntryDeleted(c);
        };
        c.ClearButton->OnClick = [&d, &c](TObject*) {
            ClearHistory(HistoryTarget(c));
            if (ShowsResultLine(d))
                ShowHistoryCleared(c);
        };
        c.DialogForm->OnShow = [&d, &c](TObject*) {
            d.DoShow();
            c.FindCombo->SetFocus();
        };
        c.DialogForm->OnClose = [&d](TObject*, TCloseAction& Action) { d.DoClose(Action); };
    }

    // The combo box that Delete and Clear act on: in the replace dialog the
    // replace box when it has the focus.
    static TComboBox& HistoryTarget(const TDialogControls& c) {
        if (c.ReplaceCombo && c.ReplaceCombo->Focused())
            return *c.ReplaceCombo;
        return *c.FindCombo;
    }

    // The control a layout row names.
    static TControl* Control(const TDialogControls& c, TDialogPart part) {
        switch (part) {
        case TDialogPart::FindLabel:
            return c.FindLabel;
        case TDialogPart::FindCombo:
            return c.FindCombo;
        case TDialogPart::ReplaceLabel:
            return c.ReplaceLabel;
        case TDialogPart::ReplaceCombo:
            return c.ReplaceCombo;
        case TDialogPart::CaseCheck:
            return c.CaseCheck;
        case TDialogPart::EnterAddCheck:
            return c.EnterAddCheck;
        case TDialogPart::FindAddCheck:
            return c.FindAddCheck;
        case TDialogPart::DirectionGroup:
            return c.DirectionGroup;
        case TDialogPart::FindNextButton:
            return c.FindNextButton;
        case TDialogPart::ReplaceNextButton:
            return c.ReplaceNextButton;
        case TDialogPart::ReplaceAllButton:
            return c.ReplaceAllButton;
        case TDialogPart::CancelButton:
            return c.CancelButton;
        case TDialogPart::DeleteButton:
            return c.DeleteButton;
        case TDialogPart::ClearButton:
            return c.ClearButton;
        }
        return nullptr;
    }
};

} // namespace sd

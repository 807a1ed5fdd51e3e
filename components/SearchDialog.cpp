/*
 * Builds the window and the single controls of a search dialog, and works out the order in which a
 * reader meets the laid-out rows. The builder in the header calls the factories one after another,
 * so the order of its calls sets the parent order. They connect no events; that is left to the
 * builder's last step. The ordering is separate and touches no control: it turns layout rows into
 * a list of parts, from which the caller numbers the tab stops.
 */
#include "SearchDialog_p.h"

#include "codepage/SystemText.h"
#include "platform/Application.h"

#include <algorithm>

namespace sd {

namespace {

constexpr int32_t NoModalResult = 0;

// A new control owned by the window and given it as parent.
template <typename TControlClass> TControlClass* NewControl(TForm& form) {
    // The form, as owner, destroys the control, so callers must not delete the pointer they get.
    auto* control = new TControlClass(&form);
    control->SetParent(&form);
    return control;
}

// Groups the rows, in the order of their start, into runs whose spans
// [start, start + length) overlap one another's, end to end.
template <typename TStart, typename TLength>
std::vector<std::vector<TLayoutRow>> Runs(std::vector<TLayoutRow> rows, TStart start, TLength length) {
    // The single pass below compares each row only with the current run's end, which works only on
    // ascending starts.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const TLayoutRow& a, const TLayoutRow& b) { return start(a) < start(b); });
    std::vector<std::vector<TLayoutRow>> runs;
    int32_t end = 0;
    for (const TLayoutRow& row : rows) {
        // Spans that merely touch stay apart: [0, 10) and [5, 20) share a run ending at 20, and a
        // row starting at 20 opens the next.
        if (runs.empty() || start(row) >= end) {
            runs.emplace_back();
            end = start(row);
        }
        runs.back().push_back(row);
        // The maximum keeps a short row inside a taller one from pulling the end back and
        // splitting the run.
        end = std::max(end, start(row) + length(row));
    }
    return runs;
}

} // namespace

std::vector<TDialogPart> RowByRowOrder(std::span<const TLayoutRow> rows) {
    const auto top = [](const TLayoutRow& r) { return r.Bounds.Top; };
    const auto height = [](const TLayoutRow& r) { return r.Bounds.Height; };
    const auto left = [](const TLayoutRow& r) { return r.Bounds.Left; };
    const auto width = [](const TLayoutRow& r) { return r.Bounds.Width; };
    std::vector<TDialogPart> order;
    for (const auto& line : Runs({rows.begin(), rows.end()}, top, height))
        for (auto column : Runs(line, left, width)) {
            // The column arrives sorted by left edge; rows with equal tops keep that order.
            std::stable_sort(column.begin(), column.end(),
                             [&](const TLayoutRow& a, const TLayoutRow& b) { return top(a) < top(b); });
            for (const TLayoutRow& row : column)
                order.push_back(row.Part);
        }
    return order;
}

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
    // The items must be added in the order of UpItem (0) and DownItem (1), since the direction is
    // read back by index.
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

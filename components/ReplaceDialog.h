// TReplaceDialogBox: a non-modal replace window for its owner, the twin of
// TFindDialogBox with a second combo box for the replacement text and two
// more buttons. It neither searches nor replaces: it reports every user
// action through events.
#pragma once

#include "components/components_export.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "platform/Component.h"
#include "platform/Events.h"
#include "platform/Form.h"

#include <cstdint>
#include <string>

namespace sd {

class TButton;
class TLabel;
class TRadioGroup;
template <typename TDialog> class TSearchDialog;

class SD_COMPONENTS_EXPORT TReplaceDialogBox : public TComponent {
public:
    explicit TReplaceDialogBox(TComponent* AOwner);
    // Destroys the window with its controls, so that no event can reach a
    // destroyed component.
    ~TReplaceDialogBox() override;

    virtual void Close() { DialogForm->Close(); }
    virtual void Hide() { DialogForm->Hide(); }
    virtual void Show() { DialogForm->Show(); }
    // Opens the dialog: the same as Show.
    virtual void Execute() { DialogForm->Show(); }
    // Moves the window's top-left corner to P (screen pixels).
    void SetPosition(const TPoint& P);

    std::string Title() const { return DialogForm->Caption(); }
    void SetTitle(const std::string& value) { DialogForm->SetCaption(value); }
    std::string FindText() const { return FindCombo->Text(); }
    // Fires nothing.
    void SetFindText(const std::string& value) { FindCombo->SetText(value); }
    int32_t FindItemIndex() const { return FindCombo->ItemIndex(); }
    void SetFindItemIndex(int32_t value) { FindCombo->SetItemIndex(value); }
    std::string ReplaceText() const { return ReplaceCombo->Text(); }
    // Fires nothing.
    void SetReplaceText(const std::string& value) { ReplaceCombo->SetText(value); }
    int32_t ReplaceItemIndex() const { return ReplaceCombo->ItemIndex(); }
    void SetReplaceItemIndex(int32_t value) { ReplaceCombo->SetItemIndex(value); }
    // True: down (forward), False: up.
    bool Direction() const;
    void SetDirection(bool value);
    // True: letter case is distinguished.
    bool Division() const { return CaseCheck->Checked(); }
    void SetDivision(bool value);
    // Add the text to its history on Enter (in either combo box).
    bool EOption() const { return FEOption; }
    void SetEOption(bool value);
    // Add the find text to the history on "次を検索".
    bool FOption() const { return FFOption; }
    void SetFOption(bool value);
    // Character height of the window font in pixels; 10 to 20, other values
    // are ignored. Until the owner sets it, it reads 12, the height of the
    // platform's default window font.
    int32_t Size() const;
    void SetSize(int32_t value);

    // The window and its controls, set by the constructor and never replaced.
    // The window belongs to the application object, which may destroy it
    // first (at shutdown): then DialogForm reads null. The controls belong to
    // the window.
    TWeakRef<TForm> DialogForm;
    TLabel* FindLabel = nullptr;
    TComboBox* FindCombo = nullptr;
    TLabel* ReplaceLabel = nullptr;
    TComboBox* ReplaceCombo = nullptr;
    // The histories: the combo boxes' own lists, loaded by the owner.
    TStrings* FindItems = nullptr;
    TStrings* ReplaceItems = nullptr;
    TCheckBox* CaseCheck = nullptr;
    TCheckBox* EnterAddCheck = nullptr;
    TCheckBox* FindAddCheck = nullptr;
    TRadioGroup* DirectionGroup = nullptr;
    TButton* FindNextButton = nullptr;
    TButton* ReplaceNextButton = nullptr;
    TButton* ReplaceAllButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* DeleteButton = nullptr;
    TButton* ClearButton = nullptr;

    // Each fired only through its Do... dispatcher, with this component as
    // Sender.
    TNotifyEvent OnFind;
    TNotifyEvent OnReplaceFind;
    TNotifyEvent OnReplaceAll;
    TNotifyEvent OnChangeFindText;
    TNotifyEvent OnChangeReplaceText;
    TNotifyEvent OnChangeDirection;
    TNotifyEvent OnChangeDivision;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;

protected:
    virtual void DoFind() { Fire(OnFind); }
    virtual void DoReplaceFind() { Fire(OnReplaceFind); }
    virtual void DoReplaceAll() { Fire(OnReplaceAll); }
    virtual void DoChangeFindText() { Fire(OnChangeFindText); }
    virtual void DoChangeReplaceText() { Fire(OnChangeReplaceText); }
    virtual void DoChangeDirection() { Fire(OnChangeDirection); }
    virtual void DoChangeDivision() { Fire(OnChangeDivision); }
    virtual void DoShow() { Fire(OnShow); }
    // The handler may change Action; the window acts on the changed value.
    virtual void DoClose(TCloseAction& Action) { Fire(OnClose, Action); }

private:
    // The builder shared with the other dialog: it fills the controls, wires
    // them to the dispatchers and keeps the options.
    friend class TSearchDialog<TReplaceDialogBox>;

    bool FEOption = false;
    bool FFOption = false;
};

} // namespace sd

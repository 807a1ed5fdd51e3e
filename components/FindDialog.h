// TFindDialogBox: a non-modal find window for its owner. The component
// builds the window by code, keeps the find text and its history in the
// window's combo box, and reports every user action through events; it does
// no searching itself.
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

class SD_COMPONENTS_EXPORT TFindDialogBox : public TComponent {
public:
    explicit TFindDialogBox(TComponent* AOwner);
    // Destroys the window with its controls, so that no event can reach a
    // destroyed component.
    ~TFindDialogBox() override;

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
    // True: down (forward), False: up.
    bool Direction() const;
    void SetDirection(bool value);
    // True: letter case is distinguished.
    bool Division() const { return CaseCheck->Checked(); }
    void SetDivision(bool value);
    // Add the find text to the history on Enter.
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
    // The history: FindCombo's own list, loaded and saved by the owner.
    TStrings* FindItems = nullptr;
    TCheckBox* CaseCheck = nullptr;
    TCheckBox* EnterAddCheck = nullptr;
    TCheckBox* FindAddCheck = nullptr;
    TRadioGroup* DirectionGroup = nullptr;
    TButton* FindNextButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* DeleteButton = nullptr;
    TButton* ClearButton = nullptr;

    // Each fired only through its Do... dispatcher, with this component as
    // Sender.
    TNotifyEvent OnFind;
    TNotifyEvent OnChangeFindText;
    TNotifyEvent OnChangeDirection;
    TNotifyEvent OnChangeDivision;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;

protected:
    virtual void DoFind() { Fire(OnFind); }
    virtual void DoChangeFindText() { Fire(OnChangeFindText); }
    virtual void DoChangeDirection() { Fire(OnChangeDirection); }
    virtual void DoChangeDivision() { Fire(OnChangeDivision); }
    virtual void DoShow() { Fire(OnShow); }
    // The handler may change Action; the window acts on the changed value.
    virtual void DoClose(TCloseAction& Action) { Fire(OnClose, Action); }

private:
    // The builder shared with the other dialog: it fills the controls, wires
    // them to the dispatchers and keeps the options.
    friend class TSearchDialog<TFindDialogBox>;

    bool FEOption = false;
    bool FFOption = false;
};

} // namespace sd

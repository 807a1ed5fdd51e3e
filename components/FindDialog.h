// TFindDialogBox: a non-modal find window for its owner. The component
// builds the window by code, keeps the find text and its history in the
// window's combo box, and reports every user action through events; it does
// no searching itself.
#pragma once

#include "platform/Component.h"
#include "platform/Events.h"

#include <cstdint>
#include <string>

namespace sd {

class TButton;
class TCheckBox;
class TComboBox;
class TForm;
class TLabel;
class TRadioGroup;
class TStrings;

class TFindDialogBox : public TComponent {
public:
    explicit TFindDialogBox(TComponent* AOwner);
    // Destroys the window with its controls, so that no event can reach a
    // destroyed component.
    ~TFindDialogBox() override;

    virtual void Close();
    virtual void Hide();
    virtual void Show();
    // Opens the dialog: the same as Show.
    virtual void Execute();
    // Moves the window's top-left corner to P (screen pixels).
    void SetPosition(const TPoint& P);

    std::string Title() const;
    void SetTitle(const std::string& value);
    std::string FindText() const;
    // Fires nothing.
    void SetFindText(const std::string& value);
    int32_t FindItemIndex() const;
    void SetFindItemIndex(int32_t value);
    // True: down (forward), False: up.
    bool Direction() const;
    void SetDirection(bool value);
    // True: letter case is distinguished.
    bool Division() const;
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
    // The window belongs to the application object; the controls to it.
    TForm* DialogForm = nullptr;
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
    virtual void DoFind();
    virtual void DoChangeFindText();
    virtual void DoChangeDirection();
    virtual void DoChangeDivision();
    virtual void DoShow();
    // The handler may change Action; the window acts on the changed value.
    virtual void DoClose(TCloseAction& Action);

private:
    void CreateControls();
    void ArrangeControls();
    void AddFindText();
    void WireControlEvents();

    bool FEOption = false;
    bool FFOption = false;
};

} // namespace sd

// TReplaceDialogBox: a non-modal replace window for its owner, the twin of
// TFindDialogBox with a second combo box for the replacement text and two
// more buttons. It neither searches nor replaces: it reports every user
// action through events.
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

class TReplaceDialogBox : public TComponent {
public:
    explicit TReplaceDialogBox(TComponent* AOwner);
    // Destroys the window with its controls, so that no event can reach a
    // destroyed component.
    ~TReplaceDialogBox() override;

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
    std::string ReplaceText() const;
    // Fires nothing.
    void SetReplaceText(const std::string& value);
    int32_t ReplaceItemIndex() const;
    void SetReplaceItemIndex(int32_t value);
    // True: down (forward), False: up.
    bool Direction() const;
    void SetDirection(bool value);
    // True: letter case is distinguished.
    bool Division() const;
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
    // The window belongs to the application object; the controls to it.
    TForm* DialogForm = nullptr;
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
    virtual void DoFind();
    virtual void DoReplaceFind();
    virtual void DoReplaceAll();
    virtual void DoChangeFindText();
    virtual void DoChangeReplaceText();
    virtual void DoChangeDirection();
    virtual void DoChangeDivision();
    virtual void DoShow();
    // The handler may change Action; the window acts on the changed value.
    virtual void DoClose(TCloseAction& Action);

private:
    void CreateControls();
    void ArrangeControls();
    void AddFindText();
    void AddReplaceText();
    void WireControlEvents();
    // The combo box that Delete and Clear act on.
    TComboBox& HistoryTarget() const;

    bool FEOption = false;
    bool FFOption = false;
};

} // namespace sd

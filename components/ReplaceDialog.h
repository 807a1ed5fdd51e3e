// TReplaceDialogBox: a non-modal replace window for its owner, the twin of
// TFindDialogBox with a second combo box for the replacement text and two
// more buttons. It neither searches nor replaces: it reports every user
// action through events.
#pragma once

#include "components/SearchResult.h"
#include "components/components_export.h"
#include "platform/Component.h"
#include "platform/Events.h"
#include "platform/Form.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sd {

class TStrings;
struct TDialogControls;
template <typename TDialog> class TSearchDialog;

class SD_COMPONENTS_EXPORT TReplaceDialogBox : public TComponent {
public:
    explicit TReplaceDialogBox(TComponent* AOwner);
    // Destroys the window with its controls, so that no event can reach a
    // destroyed component.
    ~TReplaceDialogBox() override;

    // The window belongs to the application object, which may destroy it
    // first (at shutdown). From then on the operations do nothing, the
    // properties read their defaults and the history lists read null.
    virtual void Close();
    virtual void Hide();
    virtual void Show();
    // Opens the dialog: the same as Show.
    virtual void Execute();
    // Moves the window's top-left corner to P (screen pixels).
    void SetPosition(const TPoint& P);
    // Binds the window to a widget of a Qt program: it then stays above that
    // widget's window only, goes when the widget goes and never keeps the
    // event loop running.
    void SetOwnerWidget(QWidget* widget);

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
    // The desktop's manners, for the dialogs of a program of today; off by
    // default (only Space presses a button, the font stays). On: Esc closes the
    // window as "キャンセル" does; Return or Enter presses the focused
    // button; Return in either box finds the next match; the font
    // follows the application's (its pixel height as Size, kept within 10 to
    // 20), now and whenever it changes; a SetSize holds until the next change.
    bool DesktopManners() const { return FDesktopManners; }
    void SetDesktopManners(bool value);
    // With the desktop's manners, a line under the controls says what the
    // last action came to, in the application's language, for the eye and
    // for a screen reader (its text changes, the focus stays); Delete and
    // Clear say what they did there too. On by default; off, the line goes.
    bool ResultLine() const { return FResultLine; }
    void SetResultLine(bool value);
    // Shows a result on the line: index and total are the match's rank and
    // the number of matches (0: not counted), for Replaced index is the
    // number replaced.
    void ShowResult(TSearchResult result, int32_t index = 0, int32_t total = 0);

    // The histories: the combo boxes' own lists, not copies, loaded by the
    // owner.
    TStrings* FindItems() const;
    TStrings* ReplaceItems() const;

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
    // The builder shared with the other dialog: it makes the controls,
    // wires them to the dispatchers and keeps the options.
    friend class TSearchDialog<TReplaceDialogBox>;
    template <typename TDialog> friend const TDialogControls& Controls(const TDialog& dialog);

    // The window and its controls (DialogControls_p.h).
    std::unique_ptr<TDialogControls> FControls;
    bool FEOption = false;
    bool FFOption = false;
    bool FDesktopManners = false;
    bool FResultLine = true;
};

} // namespace sd

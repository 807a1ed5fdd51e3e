// TControl and TWinControl: a component that wraps one Qt widget. Qt stays
// behind Widget(); code above the platform never includes Qt.
#pragma once

#include "Component.h"
#include "Events.h"
#include "platform/platform_export.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace sd {

class TWinControl;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A font of a window or control. Height < 0 is a character height in pixels;
// a positive height is taken as a pixel height too, and Height() always
// reads back negative. A control without a font of its own shows its
// parent's, so a window's font reaches every control on it.
class SD_PLATFORM_EXPORT TFont {
public:
    explicit TFont(class TControl& control) : FControl(control) {}
    int32_t Height() const;
    void SetHeight(int32_t height);
    std::string Name() const; // family name, UTF-8
    void SetName(const std::string& utf8Family);

    // The character height in pixels of the application's font (Qt's
    // QApplication::font()); a size in points is converted on the screen.
    static int32_t ApplicationHeight();

private:
    TControl& FControl;
};

class SD_PLATFORM_EXPORT TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    // Gives the control its parent window; the tab order follows the order
    // in which controls get their parent.
    void SetParent(TWinControl* parent);

    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    int32_t Left() const;
    int32_t Top() const;
    int32_t Width() const;
    int32_t Height() const;
    void SetLeft(int32_t left);
    void SetTop(int32_t top);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);

    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);

    TFont& Font() { return FFont; }
    // The accessible name a screen reader announces (UTF-8).
    std::string AccessibleName() const;
    void SetAccessibleName(const std::string& name);

    // The Qt widget behind the control, for a Qt program that places or
    // embeds it, or sends it input events in its tests.
    QWidget* Widget() const;

protected:
    // Takes the widget over; it is deleted with the control.
    TControl(TComponent* AOwner, QWidget* widget);

    // Destroys the owned components, then the widget, with its signals
    // blocked. A derived class whose Qt connections or event handlers reach
    // its own members calls this first in its destructor, so that no signal
    // arrives at a half-destroyed control; ~TControl calls it otherwise.
    void DestroyWidget();

    // Calls handler for every event that reaches target before target sees
    // it; true from the handler swallows the event. Lives as long as the
    // control's widget.
    void FilterEvents(QObject* target, std::function<bool(QEvent*)> handler);

    // Runs a handler on behalf of Qt: an exception goes to the application's
    // default handler and never crosses Qt.
    static void Guarded(const std::function<void()>& handler);

    // The widgets that take the keyboard focus, in their tab order.
    virtual std::vector<QWidget*> FocusWidgets() const { return {}; }

private:
    friend class TWinControl;
    struct Private;
    std::unique_ptr<Private> d;
    TWinControl* FParent = nullptr;
    TAlign FAlign = TAlign::alNone;
    TFont FFont{*this};
};

class SD_PLATFORM_EXPORT TWinControl : public TControl {
public:
    // The controls that have this one as parent, in the order they got it;
    // that is also their tab order.
    int32_t ControlCount() const;
    TControl* Controls(int32_t index) const;

    bool Focused() const;
    void SetFocus();
    bool TabStop() const { return FTabStop; }
    // False: Tab passes the control by; a mouse click still focuses it.
    void SetTabStop(bool tabStop);
    // The place among its parent's windowed controls in the tab order, from
    // 0 (-1 without a parent); at first the order in which they got their
    // parent. A new place moves the control there and the ones between by
    // one; a place outside the list is its nearer end.
    int32_t TabOrder() const;
    void SetTabOrder(int32_t order);

    // Lays the aligned children out again in the client area (inside a
    // border); runs by itself whenever the control is resized.
    void Realign();

protected:
    using TControl::TControl;

    std::vector<QWidget*> FocusWidgets() const override;
    // Whether a mouse click moves the focus to the control.
    void SetFocusOnClickPolicy(bool takesFocus);
    // Sets the Qt focus policy of FocusWidgets() from TabStop and the click
    // rule, and renews the tab order of the window; call after adding a
    // focus widget.
    void ApplyFocusPolicy();

    // Runs handler for a key press (before the widget handles it) with the
    // key as a virtual key code; a handler that sets the key to 0 swallows
    // it. Keys without a virtual key code pass untouched.
    static bool DispatchKeyDown(TObject* sender, const TKeyEvent& handler, QKeyEvent* event);

private:
    bool FTabStop = true;
    bool FFocusOnClick = true;
};

} // namespace sd

// TControl and TWinControl: a component that wraps one Qt widget. Qt stays
// behind Widget(); code above the platform never includes Qt.
#pragma once

#include "Component.h"
#include "Events.h"

#include <memory>
#include <string>

class QWidget;
class TWinControl;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A font of a window or control. Height < 0 is a character height in pixels.
class TFont {
public:
    explicit TFont(class TControl& control) : FControl(control) {}
    int32_t Height() const;
    void SetHeight(int32_t height);
    std::string Name() const; // family name, UTF-8
    void SetName(const std::string& utf8Family);

private:
    TControl& FControl;
};

class TControl : public TComponent {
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
    bool Enabled() const;
    void SetEnabled(bool enabled);

    TFont& Font() { return FFont; }
    // The accessible name a screen reader announces (UTF-8).
    std::string AccessibleName() const;
    void SetAccessibleName(const std::string& cp932Name);

    // For the platform and for tests that send real input events.
    QWidget* Widget() const;

protected:
    TControl(TComponent* AOwner, QWidget* widget);

private:
    struct Private;
    std::unique_ptr<Private> d;
    TWinControl* FParent = nullptr;
    TAlign FAlign = TAlign::alNone;
    TFont FFont{*this};
};

class TWinControl : public TControl {
public:
    bool Focused() const;
    void SetFocus();
    bool TabStop() const;
    void SetTabStop(bool tabStop);

protected:
    using TControl::TControl;
};

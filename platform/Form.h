// TForm: a top-level window.
#pragma once

#include "Controls.h"
#include "platform/platform_export.h"

namespace sd {

enum class TBorderStyle { bsSizeable, bsDialog };
enum class TFormStyle { fsNormal, fsStayOnTop };

class SD_PLATFORM_EXPORT TForm : public TWinControl {
public:
    // A hidden window with the default font, "IPAPGothic" at 12 pixels.
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle style);

    int32_t ClientWidth() const;
    int32_t ClientHeight() const;
    void SetClientWidth(int32_t width);
    void SetClientHeight(int32_t height);
    // Outer (frame) size. Until the window has a frame (hidden, or not yet
    // framed by the window manager) the client takes the whole size; once
    // the frame is known the client is fitted, unless a client size was
    // given in between.
    void SetSize(int32_t width, int32_t height);

    // Shows and raises the window; OnShow runs first on a hidden-to-visible
    // change, before the window is drawn. The window keeps the place given
    // to it (Left, Top: its frame's top-left) as far as it fits the screen's
    // available area, and is moved only as far as needed to fit; a sizeable
    // window larger than that area is made smaller.
    void Show();
    void Hide();
    // Runs OnClose with the action preset to hide (also on a hidden window)
    // and acts on it; free is treated as hide, as the window's owner still
    // uses it. The title-bar close button runs Close too. OnCloseQuery is
    // asked first; when it says no, nothing happens. Closing the
    // application's main form (unless the action is none) hides it and ends
    // the event loop with Application->Terminate().
    void Close();
    // Inside Close: its OnCloseQuery or OnClose may hold an error box open.
    bool Closing() const;
    bool Visible() const;
    bool Minimized() const;

    // Binds the window to a widget of a Qt program (nullptr unbinds): the
    // window then belongs to that widget's window. It stays above that
    // window only (fsStayOnTop, too, means above it and no longer above
    // every application), never keeps the event loop running by itself,
    // and when the widget is destroyed this form is destroyed with it (so it
    // is made with new, as the dialogs make theirs).
    void SetOwnerWidget(QWidget* widget);
    QWidget* OwnerWidget() const;

    TNotifyEvent OnShow;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    // The application's font has changed (TFont::ApplicationHeight).
    TNotifyEvent OnApplicationFontChange;

protected:
    // A window is no tab stop itself.
    std::vector<QWidget*> FocusWidgets() const override;

private:
    void ApplyWindowKind();
    void ApplyOwnerWindow();
    void ApplyClientSize(int32_t width, int32_t height);
    void ApplyWantedFrameSize();
    void PlaceBeforeShow();
    void FollowFrame();
    // Moves the frame only as far as needed to lie in the screen's
    // available area (its top-left wins when it is larger).
    void FitToScreen();

    struct Private;
    std::unique_ptr<Private> d;
    TBorderStyle FBorderStyle = TBorderStyle::bsSizeable;
    TFormStyle FFormStyle = TFormStyle::fsNormal;
};

} // namespace sd

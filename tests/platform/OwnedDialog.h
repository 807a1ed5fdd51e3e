// Shared by the tests of dialog windows in a Qt program: a dialog window as
// the components make theirs, and a watch that tells when a form is gone.
#pragma once

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Form.h"

namespace sd {

// Owned by the application object, a fixed frame, on top, with a combo box
// and a button (whose widgets hold Qt timers).
inline TForm* NewOwnedDialog() {
    auto* form = new TForm(Application);
    form->SetBorderStyle(TBorderStyle::bsDialog);
    form->SetFormStyle(TFormStyle::fsStayOnTop);
    form->SetClientWidth(240);
    form->SetClientHeight(80);
    form->SetCaption("Owned dialog");
    auto* combo = new TComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(8, 8, 224, 20);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(8, 40, 75, 21);
    return form;
}

// A component the form owns; sets gone when the form destroys it.
class TGoneWatch : public TComponent {
public:
    TGoneWatch(TComponent* AOwner, bool& gone) : TComponent(AOwner), FGone(gone) {}
    ~TGoneWatch() override { FGone = true; }

private:
    bool& FGone;
};

} // namespace sd

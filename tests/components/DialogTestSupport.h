// What the dialog tests share: an event log that writes each event the owner
// receives as one line, and a user who works the dialog through real mouse
// and key events.
#pragma once

#include "codepage/SystemText.h"
#include "components/DialogControls_p.h"
#include "components/FindDialog.h"
#include "components/ReplaceDialog.h"

#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "platform/Form.h"
#include "platform/RadioGroup.h"
#include "platform/Strings.h"

#include <QApplication>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace sd {

// Bytes of the system's code page from a UTF-8 test literal.
inline std::string Bytes(const char* utf8) {
    return Utf8ToSystem(utf8);
}

inline std::vector<std::string> BytesList(const std::vector<const char*>& utf8) {
    std::vector<std::string> list;
    for (const char* item : utf8)
        list.push_back(Bytes(item));
    return list;
}

// One line per event, "OnFind Sender=FindDialogBox1 FindText=abc": the
// handler's name, the sender's name and, for the events that carry a text,
// the text the owner reads in the handler.
class TEventLog {
public:
    // What the OnClose handler answers.
    TCloseAction CloseAction = TCloseAction::caHide;

    template <typename TDialog> void Attach(TDialog& dialog) {
        dialog.OnFind = [this, &dialog](TObject* s) { Add("OnFind", s, "FindText", dialog.FindText()); };
        dialog.OnChangeFindText = [this, &dialog](TObject* s) {
            Add("OnChangeFindText", s, "FindText", dialog.FindText());
        };
        dialog.OnChangeDirection = [this](TObject* s) { Add("OnChangeDirection", s); };
        dialog.OnChangeDivision = [this](TObject* s) { Add("OnChangeDivision", s); };
        dialog.OnShow = [this](TObject* s) { Add("OnShow", s); };
        dialog.OnClose = [this](TObject* s, TCloseAction& action) {
            Add("OnClose", s);
            action = CloseAction;
        };
        if constexpr (requires { dialog.OnReplaceAll; }) {
            dialog.OnReplaceFind = [this](TObject* s) { Add("OnReplaceFind", s); };
            dialog.OnReplaceAll = [this](TObject* s) { Add("OnReplaceAll", s); };
            dialog.OnChangeReplaceText = [this, &dialog](TObject* s) {
                Add("OnChangeReplaceText", s, "ReplaceText", dialog.ReplaceText());
            };
        }
    }

    // The lines so far, and a fresh start.
    std::string Take() { return std::exchange(FText, std::string()); }

private:
    void Add(const char* event, TObject* sender, const char* textName = nullptr,
             const std::string& text = std::string()) {
        auto* component = dynamic_cast<TComponent*>(sender);
        FText += std::string(event) + " Sender=" + (component ? component->Name() : "?");
        if (textName)
            FText += std::string(" ") + textName + "=" + SystemToUtf8(text);
        FText += "\n";
    }

    std::string FText;
};

// The user's hands.
inline QWidget* FocusWidget() {
    return QApplication::focusWidget();
}

inline void ClickButton(TButton* button) {
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
}

// A check box or radio button reacts to a click on its indicator or text;
// the indicator sits at the left.
inline void ClickIndicator(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
}
inline void ClickCheck(TCheckBox* check) {
    ClickIndicator(check->Widget());
}
inline void ClickRadio(TRadioGroup* group, int index) {
    ClickIndicator(group->ItemWidget(index));
}

// Types text as key presses; a character beyond ASCII comes as a key that
// carries the character (QTest::keyClicks takes Latin-1 only).
inline void TypeText(const char* utf8) {
    for (const QChar ch : QString::fromUtf8(utf8)) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(FocusWidget(), ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, FocusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Clicks into the combo's edit field, selects what it holds and types over it.
inline void TypeInto(TComboBox* combo, const char* utf8) {
    QTest::mouseClick(combo->EditWidget(), Qt::LeftButton);
    QTest::keyClick(FocusWidget(), Qt::Key_A, Qt::ControlModifier);
    TypeText(utf8);
}

// Plays the window manager, which activates a window when it is shown. The
// offscreen platform activates a window only on its first showing.
inline void ActivateShownWindow(TForm* form) {
    QApplication::processEvents();
    QWidget* window = form->Widget();
    if (window->isVisible() && QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(FocusWidget(), key, modifiers);
}

// Where a control sits in its window.
inline QRect BoundsOf(TControl* control) {
    return QRect(control->Left(), control->Top(), control->Width(), control->Height());
}

// Base bounds for a 12-pixel font, scaled as the layout rule says: to the
// nearest pixel, halves up.
inline QRect Scaled(const QRect& base, int fontSize) {
    const auto scale = [fontSize](int v) { return (v * fontSize + 6) / 12; };
    return QRect(scale(base.x()), scale(base.y()), scale(base.width()), scale(base.height()));
}

// The name of the control that holds the keyboard focus, from a list.
inline std::string FocusedControl(const std::vector<std::pair<const char*, TControl*>>& controls) {
    QWidget* focus = FocusWidget();
    for (const auto& [name, control] : controls)
        if (focus && (focus == control->Widget() || control->Widget()->isAncestorOf(focus)))
            return name;
    return "?";
}

// The dialog under test, owned by a plain owner component as a form would
// own it, with the log attached.
template <typename TDialog> class DialogFixture : public ::testing::Test {
protected:
    DialogFixture() {
        Dialog = new TDialog(&Owner);
        Dialog->SetName(Name());
        Log.Attach(*Dialog);
    }

    static std::string Name() {
        if constexpr (std::is_same_v<TDialog, TFindDialogBox>)
            return "FindDialogBox1";
        else
            return "ReplaceDialogBox1";
    }

    // Opens the dialog as the owner does and forgets the OnShow line.
    void Open() {
        Dialog->Execute();
        ActivateShownWindow(Controls(*Dialog).DialogForm);
        ASSERT_TRUE(Controls(*Dialog).DialogForm->Visible());
        ASSERT_TRUE(Controls(*Dialog).FindCombo->Focused());
        Log.Take();
    }

    // A history with nothing selected and an empty edit field.
    void LoadHistory(TComboBox* combo, const std::vector<const char*>& items) {
        combo->Items().Assign(BytesList(items));
        combo->SetItemIndex(-1);
        combo->SetText("");
    }

    TComponent Owner{nullptr};
    TDialog* Dialog = nullptr;
    TEventLog Log;
};

} // namespace sd

// What the user enters into a control that takes text: a character without
// a code page 932 form does not enter, by any way of entering it, so that
// what a control shows is what it holds. The stand-ins of bytes that form
// no character enter like any character.
#include "codepage/Cp932Codec.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Memo.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace sd;

namespace {

// 0xFD forms no character in code page 932; its stand-in stands for it.
const std::string StandInByte = "\xFD";
// "a€b😀c", the stand-in, "é": only a, b, c and the stand-in can be held.
const QString Entered = QString::fromStdU16String(u"a\u20ACb\U0001F600c" + Cp932ToUtf16(StandInByte) + u"\u00E9");
const std::string Held = "abc" + StandInByte;

// One way of entering text into the focused control, as a user would.
struct Route {
    const char* Name;
    std::function<void(const QString&)> Enter;
};

void Type(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype units = text[i].isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, text.mid(i, units),
                            Qt::NoModifier);
        i += units - 1;
    }
}

const Route Routes[] = {
    {"typed", Type},
    {"pasted",
     [](const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
     }},
    {"committed by an input method",
     [](const QString& text) {
         QInputMethodEvent preedit(text, {});
         QApplication::sendEvent(QApplication::focusWidget(), &preedit);
         QInputMethodEvent commit;
         commit.setCommitString(text);
         QApplication::sendEvent(QApplication::focusWidget(), &commit);
     }},
};

class TextEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetClientWidth(400);
        Form.SetClientHeight(200);
        Edit->SetParent(&Form);
        Edit->SetBounds(8, 8, 200, 22);
        Combo->SetParent(&Form);
        Combo->SetBounds(8, 40, 200, 22);
        Memo->SetParent(&Form);
        Memo->SetBounds(8, 70, 300, 100);
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.Widget()));
    }

    // Each control: it takes the focus and gives what it holds and shows.
    struct Control {
        const char* Name;
        std::function<void()> Focus;
        std::function<std::string()> Held;
        std::function<QString()> Shown;
    };
    std::vector<Control> Controls() {
        return {
            {"edit", [this] { Edit->SetFocus(); }, [this] { return Edit->Text(); },
             [this] { return static_cast<QLineEdit*>(Edit->Widget())->text(); }},
            {"combo box", [this] { Combo->SetFocus(); }, [this] { return Combo->Text(); },
             [this] { return static_cast<QComboBox*>(Combo->Widget())->currentText(); }},
            {"memo", [this] { Memo->SetFocus(); }, [this] { return Memo->Text(); },
             [this] { return static_cast<QPlainTextEdit*>(Memo->Widget())->toPlainText(); }},
        };
    }

    TForm Form{nullptr};
    TEdit* Edit = new TEdit(&Form);
    TComboBox* Combo = new TComboBox(&Form);
    TMemo* Memo = new TMemo(&Form);
};

TEST_F(TextEntryTest, CharactersWithoutACodePage932FormDoNotEnterAnyControl) {
    for (const Control& control : Controls()) {
        for (const Route& route : Routes) {
            SCOPED_TRACE(std::string(control.Name) + ", " + route.Name);
            Edit->SetText("");
            Combo->SetText("");
            Memo->SetText("");
            control.Focus();
            route.Enter(Entered);
            EXPECT_EQ(control.Held(), Held);
            EXPECT_EQ(control.Shown().toStdU16String(), Cp932ToUtf16(Held));
        }
    }
}

} // namespace

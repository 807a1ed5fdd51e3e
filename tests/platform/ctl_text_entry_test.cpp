// What the user enters into a control that takes text: a character without
// a form in the system's code page does not enter, by any way of entering
// it, so that what a control shows is what it holds. The stand-ins of bytes
// that form no character enter like any character. In code page 932 that
// leaves out "€", "é" and an emoji; in UTF-8 only a lone surrogate that
// stands for no byte.
#include "codepage/CodePage_p.h"
#include "codepage/SystemText.h"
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

// 0xFD forms no character in either code page; its stand-in stands for it.
const std::string StandInByte = "\xFD";

// What is entered: "a", a lone low surrogate (U+DE00, the stand-in of no
// byte), "€b😀c", the stand-in, "é"; and what each code page holds of it.
// UTF-8's stand-in is a lone surrogate too, which no keyboard sends: Qt's
// text widgets refuse it as a key's text, so typing leaves it out.
struct Page {
    TCodePage CodePage;
    std::string Held;
    std::string HeldTyped;
};
const std::string Euro = "\xE2\x82\xAC";
const std::string Smile = "\xF0\x9F\x98\x80";
const std::string EAcute = "\xC3\xA9";
const Page Pages[] = {
    {TCodePage::Cp932, "abc" + StandInByte, "abc" + StandInByte},
    {TCodePage::Utf8, "a" + Euro + "b" + Smile + "c" + StandInByte + EAcute,
     "a" + Euro + "b" + Smile + "c" + EAcute},
};

const char* NameOf(TCodePage page) {
    return page == TCodePage::Utf8 ? "Utf8" : "Cp932";
}

// Names a failing case by its code page rather than by its bytes.
void PrintTo(const Page& page, std::ostream* out) {
    *out << NameOf(page.CodePage);
}

constexpr char16_t LoneSurrogate = 0xDE00;

QString Entered() {
    return u'a' + QChar(LoneSurrogate) + QString::fromStdU16String(u"\u20ACb\U0001F600c") +
           QString::fromStdU16String(SystemToUtf16(StandInByte)) + QChar(0x00E9);
}

// One way of entering text into the focused control, as a user would.
struct Route {
    const char* Name;
    std::function<void(const QString&)> Enter;
    bool Typed = false;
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
    {"typed", Type, true},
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

class TextEntryTest : public ::testing::TestWithParam<Page> {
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

    // The page is chosen before the first control is made.
    TCodePageGuard Guard{GetParam().CodePage};
    TForm Form{nullptr};
    TEdit* Edit = new TEdit(&Form);
    TComboBox* Combo = new TComboBox(&Form);
    TMemo* Memo = new TMemo(&Form);
};

TEST_P(TextEntryTest, CharactersWithoutAFormInTheCodePageDoNotEnterAnyControl) {
    for (const Control& control : Controls()) {
        for (const Route& route : Routes) {
            const std::string& held = route.Typed ? GetParam().HeldTyped : GetParam().Held;
            SCOPED_TRACE(std::string(control.Name) + ", " + route.Name);
            Edit->SetText("");
            Combo->SetText("");
            Memo->SetText("");
            control.Focus();
            route.Enter(Entered());
            EXPECT_EQ(control.Held(), held);
            EXPECT_EQ(control.Shown().toStdU16String(), SystemToUtf16(held));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, TextEntryTest, ::testing::ValuesIn(Pages),
                         [](const ::testing::TestParamInfo<Page>& info) {
                             return NameOf(info.param.CodePage);
                         });

} // namespace

// A main window started in a temporary program folder of its own, with the
// user's actions sent as real Qt events.
#pragma once

#include "app/Frame.h"
#include "codepage/Cp932Codec.h"
#include "codepage/SystemText.h"
#include "components/DialogControls_p.h"
#include "components/FindDialog.h"
#include "components/ReplaceDialog.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/Memo.h"
#include "platform/RadioGroup.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace sd {

// Reads the search state, which the window keeps to itself.
struct TFrameFormProbe {
    static int32_t FoundPos(const TFrameForm& form) { return form.Search.FoundPos(); }
    static bool LastDirection(const TFrameForm& form) { return form.Search.LastDirection(); }
    static const std::string& SearchString(const TFrameForm& form) { return form.Search.SearchString(); }
};

// UTF-8 text from a u8 literal, for comparing what the window shows.
inline std::string U8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

inline std::string PlainCaption() {
    return U8(u8"TFindDialogBox & TReplaceDialogBox のテスト");
}
inline std::string NotFoundCaption() {
    return PlainCaption() + U8(u8" --- 見つかりませんでした。");
}
inline std::string FoundCaption(int line, int column) {
    return PlainCaption() + " --- " + std::to_string(line) + U8(u8" 行 ") + std::to_string(column) +
           U8(u8" 列目に見つかりました。");
}
inline std::string ReplacedCaption(int count) {
    return PlainCaption() + " --- " + std::to_string(count) + U8(u8" 個置換しました。");
}

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "frame-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
        Application->SetExeName(Path("searchdialogs"));
        Application->OnException = [this](TObject*, const std::exception& error) {
            Errors.push_back(SystemToUtf8(error.what()));
        };
    }

    void TearDown() override {
        delete Form;
        Form = nullptr;
        Application->OnException = nullptr;
        std::filesystem::remove_all(Folder);
    }

    std::string Path(const std::string& name) const { return (Folder / name).string(); }

    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    std::optional<std::string> ReadFile(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Creates the window and shows it, which loads the two files.
    TFrameForm& Start() {
        delete Form;
        Form = new TFrameForm(Application);
        // As the application's Run does: a failed start-up has its error
        // box, and the window shows all the same.
        Application->Guard([this] { Form->Show(); });
        if (!Form->Visible())
            Form->Widget()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form->Widget()));
        return *Form;
    }

    // A window over the given memo text, without a history file.
    TFrameForm& StartWithText(const std::string& bytes) {
        WriteFile("Readme.txt", bytes);
        WriteFile("Find.txt", "");
        return Start();
    }

    std::string Caption() const { return SystemToUtf8(Form->Caption()); }

    static void Click(TControl* control) { QTest::mouseClick(control->Widget(), Qt::LeftButton); }

    // Clicks a check box or radio button on its indicator.
    static void ClickIndicator(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    }

    // Clicks into a field; a click into another window makes that the
    // active one, as the window manager would.
    static void ClickInto(QWidget* field) {
        if (!field->window()->isActiveWindow()) {
            field->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(field->window()));
        }
        QTest::mouseClick(field, Qt::LeftButton);
    }

    // Replaces the text of an edit or a combo box as a user would: click,
    // select all, type.
    static void Type(QWidget* field, const std::string& bytes) {
        ClickInto(field);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        if (bytes.empty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        else
            TypeKeys(QString::fromStdString(SystemToUtf8(bytes)));
    }

    // QTest::keyClicks knows only ASCII; other characters come as an input
    // method would send them, as text without a key code.
    static void TypeKeys(const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }

    static void PressCtrlZ(QWidget* field) {
        ClickInto(field);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    }

    void SetSelection(int32_t start, int32_t length) const {
        Form->Memo1->SetSelStart(start);
        Form->Memo1->SetSelLength(length);
    }

    std::filesystem::path Folder;
    TFrameForm* Form = nullptr;
    std::vector<std::string> Errors;
};

} // namespace sd

// A form bound to a widget of a Qt program belongs to that widget's window.
#include "OwnedDialog.h"

#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace sd;

namespace {

// Null means either that the native window is not made yet or that it has no transient parent, so
// callers show the form first.
QWindow* TransientParent(const TForm& form) {
    QWindow* handle = form.Widget()->windowHandle();
    return handle ? handle->transientParent() : nullptr;
}

TEST(FormOwner, ABoundDialogStaysAboveItsOwnersWindowOnly) {
    QWidget mainWindow;
    auto* editor = new QWidget(&mainWindow);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    std::unique_ptr<TForm> dialog(NewOwnedDialog());

    // The owner is a child widget, but the window above it is what the dialog must be attached to.
    dialog->SetOwnerWidget(editor);
    dialog->Show();
    EXPECT_EQ(TransientParent(*dialog), mainWindow.windowHandle());
    // Binding takes away only the window flag; the form style still reads fsStayOnTop, so
    // unbinding can bring the flag back.
    EXPECT_FALSE(dialog->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog->Widget()->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(dialog->FormStyle(), TFormStyle::fsStayOnTop);

    // Unbound, it is on top of everything again, and belongs to no window.
    dialog->SetOwnerWidget(nullptr);
    // Qt hides a widget when its window flags change, so the form has to be shown again after the
    // switch.
    EXPECT_TRUE(dialog->Visible());
    EXPECT_TRUE(dialog->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(TransientParent(*dialog), nullptr);
}

TEST(FormOwner, TheDialogFollowsItsOwnerIntoAnotherWindow) {
    QWidget first;
    QWidget second;
    QPointer<QWidget> editor = new QWidget(&first);
    first.show();
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    std::unique_ptr<TForm> dialog(NewOwnedDialog());
    dialog->SetOwnerWidget(editor);
    dialog->Show();
    dialog->Hide();

    editor->setParent(&second);
    // The owner is not set again: Show itself must find the window the editor now lives in.
    dialog->Show();
    EXPECT_EQ(TransientParent(*dialog), second.windowHandle());
}

TEST(FormOwner, TheDialogGoesWithItsOwner) {
    QWidget mainWindow;
    auto* editor = new QWidget(&mainWindow);
    mainWindow.show();
    // A plain pointer, because deleting the editor is expected to delete the dialog; a unique_ptr
    // would delete it a second time.
    TForm* dialog = NewOwnedDialog();
    bool gone = false;
    new TGoneWatch(dialog, gone);
    dialog->SetOwnerWidget(editor);
    dialog->Show();
    const QPointer<QWidget> window = dialog->Widget();

    delete editor;
    EXPECT_TRUE(gone);
    EXPECT_TRUE(window.isNull());
    // The dialog is gone by now, so its pointer is only compared and never followed.
    for (int i = 0; i < Application->ComponentCount(); ++i)
        EXPECT_NE(Application->Components(i), dialog);
}

} // namespace

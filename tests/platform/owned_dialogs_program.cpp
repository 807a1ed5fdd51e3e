// A Qt program of its own (its own QApplication, no TApplication::Run) with
// a QMainWindow and two dialog windows of ours, as a program that adopts the
// dialogs has them. It prints the X window ids of the main window and of the
// open dialog, "ready", and runs until the test closes the main window
// through the window manager.
//
//   owned_dialogs_program bound          the dialogs belong to the editor
//   owned_dialogs_program unbound        the dialogs belong to the application object only
//   owned_dialogs_program owner-deleted  bound; the editor goes while a dialog is open
//
// Exits 0 when the event loop ended by itself; writes nothing to stderr
// unless something is wrong.
#include "OwnedDialog.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>

#include <cstdio>
#include <string>

using namespace sd;

namespace {

int Fail(const char* message) {
    std::fprintf(stderr, "FAIL: %s\n", message);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "bound" && mode != "unbound" && mode != "owner-deleted")
        return Fail("usage: owned_dialogs_program bound|unbound|owner-deleted");

    QApplication app(argc, argv);
    QMainWindow mainWindow;
    mainWindow.setWindowTitle("Owner");
    mainWindow.resize(400, 300);
    QPointer<QPlainTextEdit> editor = new QPlainTextEdit;
    mainWindow.setCentralWidget(editor);
    mainWindow.show();

    TForm* findDialog = NewOwnedDialog();
    TForm* replaceDialog = NewOwnedDialog();
    bool findGone = false;
    bool replaceGone = false;
    new TGoneWatch(findDialog, findGone);
    new TGoneWatch(replaceDialog, replaceGone);
    if (mode != "unbound") {
        findDialog->SetOwnerWidget(editor);
        replaceDialog->SetOwnerWidget(editor);
    }
    findDialog->Show();
    if (mode == "owner-deleted") {
        replaceDialog->Show();
        delete editor;
        if (!findGone || !replaceGone)
            return Fail("the dialogs stayed when their owner went");
        // Another dialog, open when the main window closes.
        findDialog = NewOwnedDialog();
        findDialog->SetOwnerWidget(&mainWindow);
        findDialog->Show();
    }

    std::printf("main %llu\ndialog %llu\nready\n", static_cast<unsigned long long>(mainWindow.winId()),
                static_cast<unsigned long long>(findDialog->Widget()->winId()));
    std::fflush(stdout);
    return app.exec();
}

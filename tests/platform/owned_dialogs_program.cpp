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
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Form.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <string>

using namespace sd;

namespace {

// A dialog window as the components build theirs: owned by the application
// object, a fixed frame, on top, with a combo box and a button.
TForm* NewDialog() {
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

// Tells when a form is destroyed: a component the form owns.
class TGoneWatch : public TComponent {
public:
    TGoneWatch(TComponent* AOwner, bool& gone) : TComponent(AOwner), FGone(gone) {}
    ~TGoneWatch() override { FGone = true; }

private:
    bool& FGone;
};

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

    TForm* findDialog = NewDialog();
    TForm* replaceDialog = NewDialog();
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
        findDialog = NewDialog();
        findDialog->SetOwnerWidget(&mainWindow);
        findDialog->Show();
    }

    std::printf("main %llu\ndialog %llu\nready\n", static_cast<unsigned long long>(mainWindow.winId()),
                static_cast<unsigned long long>(findDialog->Widget()->winId()));
    std::fflush(stdout);
    return app.exec();
}

// The application object, the screen and MulDiv.
#pragma once

#include "Component.h"
#include "platform/platform_export.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace sd {

class TForm;

class SD_PLATFORM_EXPORT TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Creates the Qt application when none exists yet.
    void Initialize();
    // The same for a program that takes arguments: argc and argv as main
    // has them, which Qt keeps (they must live as long as the program). Qt
    // takes out its own options (-platform, -style, ...; argv[0] becomes
    // the program file's name); returns the arguments it left, without the
    // program's name.
    std::vector<std::string> Initialize(int& argc, char** argv);

    // Creates a form owned by the application; the first one becomes the
    // main form.
    template <typename TFormClass> TFormClass* CreateForm() {
        auto* form = new TFormClass(this);
        if (!FMainForm)
            FMainForm = form;
        return form;
    }
    TForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the event loop until it has closed (its
    // window hidden by an accepted close); dialog windows still open do not
    // keep the loop going. The signals SIGTERM, SIGHUP and SIGINT and the end
    // of the desktop session close the main form as its close button would;
    // a signal first ends any modal box that is open (the error box of a
    // failed start or of a failed save at the close).
    // When the loop has ended, the program is over: the forms are destroyed
    // (main form with its components, dialog windows) while Qt still
    // exists, and so is the Qt application that Initialize made. Without a
    // main form, Run does only that.
    void Run();

    // Ends the event loop (QCoreApplication::exit(0)); the main form calls
    // it when it closes. A close inside Run before its loop has started
    // (while the error box of a failing OnShow is open, say) keeps Run from
    // starting the loop instead.
    void Terminate();

    // Destroys every form the application owns now. A test that made its
    // own QApplication calls this before that goes away; a TComponent never
    // touches Qt after the QApplication is gone.
    void DestroyComponents();
    // Has the forms the application owns destroyed at the start of the
    // current Qt application's destruction, while Qt still works, in a
    // program that made its own QApplication and never calls Run. Every
    // form asks for it when it is made.
    void DestroyComponentsWithQt();

    // Full path of the program file, symbolic links resolved (UTF-8).
    std::string ExeName() const;
    // Lets a test place the program in a folder of its own.
    void SetExeName(const std::string& path);

    // Handles an exception that left an event handler: calls OnException
    // when assigned, else shows the message in an error box. The loop goes on.
    void HandleException(std::exception_ptr error);
    std::function<void(TObject* Sender, const std::exception& error)> OnException;

    // Runs fn, handing any exception to HandleException. The platform calls
    // every handler through this where Qt calls into our code.
    void Guard(const std::function<void()>& fn);

protected:
    void RemovedComponent(TComponent* component) override;

private:
    TForm* FMainForm = nullptr;
    // Inside Run; inside its loop; the main form has closed during Run.
    bool FRunning = false;
    bool FInLoop = false;
    bool FTerminated = false;
    std::string FExeName;
    std::unique_ptr<QApplication> FOwnedApp;
};

extern SD_PLATFORM_EXPORT TApplication* Application;

class SD_PLATFORM_EXPORT TScreen {
public:
    int32_t Width() const;
    int32_t Height() const;
};

extern SD_PLATFORM_EXPORT TScreen* Screen;

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
SD_PLATFORM_EXPORT int32_t MulDiv(int32_t a, int32_t b, int32_t c);

} // namespace sd

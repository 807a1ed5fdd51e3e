// The program entry: no arguments; it returns when the main window has closed.
#include "app/Frame.h"
#include "platform/Application.h"

using namespace sd;

int main() {
    Application->Initialize();
    FrameForm = Application->CreateForm<TFrameForm>();
    Application->Run();
    return 0;
}

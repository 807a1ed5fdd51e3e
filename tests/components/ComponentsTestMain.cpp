// The main of the dialog tests: the QApplication exists before any test
// builds a window, and any window still owned by the application object is
// destroyed while it exists.
#include "platform/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace sd;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    while (Application->ComponentCount() > 0)
        delete Application->Components(Application->ComponentCount() - 1);
    return result;
}

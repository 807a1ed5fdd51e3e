// The main of every platform test: a QApplication exists before any test
// builds a widget, and the application object's forms are destroyed while it
// still exists.
#include "platform/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace sd;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Application->DestroyComponents();
    return result;
}

// Runs the plugin under a Qt application of its own; exits 0 when it works.
#include <QApplication>

#include <cstdio>

int RunSearchPlugin();

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A warning of this program's own: the libraries' warnings-as-errors
    // must not reach it.
    int unused;
    const int result = RunSearchPlugin();
    std::puts(result == 0 ? "plugin ok" : "plugin FAILED");
    return result;
}

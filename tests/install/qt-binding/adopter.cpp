// A Qt program of the size an adopter writes, checking what it relies on.
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <X11/Xlib.h> // after Qt, as Qt asks; Screen, Window, Status, Bool must not clash
#include <components/ReplaceDialog.h>
#include <cstdio>
#include <editor/EditorSearch.h>
#include <platform/Application.h>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* editor = new QPlainTextEdit(QString::fromUtf8("a😀 b? c€ b?"));
    window.setCentralWidget(editor);
    auto* search = new sd::EditorSearch(editor);
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        failures += ok ? 0 : (std::printf("FAIL: %s\n", what), 1);
    };
    auto selected = [&] { return editor->textCursor().selectionStart(); };
    search->setFindText("?");
    check(search->findNext() && selected() == 5, "finds the ? that is one, not the emoji");
    search->setReplaceText("!");
    check(search->replaceAndFindNext() && selected() == 11, "replaces and finds the next");
    search->setFindText("b");
    search->setReplaceText("B");
    check(search->replaceAll() == 2 && editor->toPlainText() == QString::fromUtf8("a😀 B! c€ B?"),
          "replaces all");
    editor->undo();
    check(editor->toPlainText() == QString::fromUtf8("a😀 b! c€ b?"), "one undo step");
    search->setFindHistory({QString::fromUtf8("😀"), "b"});
    check(search->findHistory() == QStringList{QString::fromUtf8("😀"), "b"}, "keeps the history");
    search->showReplaceDialog();
    window.show();
    QTimer::singleShot(100, &window, &QMainWindow::close); // ends the program, the dialog open
    return app.exec() + failures;
}

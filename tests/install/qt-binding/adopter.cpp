// A Qt program of the size an adopter writes, checking what it relies on.
// Run with "utf8", it chooses UTF-8 first, as a program outside Japan would,
// and checks what that code page adds: letters that fold alike, whole
// characters, and typing an accented letter into the find dialog. Given two
// titles as well, it checks that the dialogs carry them: the captions follow
// the locale (LANG).
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <X11/Xlib.h> // after Qt, as Qt asks; Screen, Window, Status, Bool must not clash
#include <codepage/CodePage.h>
#include <components/FindDialog.h>
#include <components/ReplaceDialog.h>
#include <components/Translations.h>
#include <cstdio>
#include <cstring>
#include <editor/EditorSearch.h>
#include <functional>
#include <platform/Application.h>

// Xlib's own, which would hide QEvent's.
#undef KeyPress
#undef KeyRelease

namespace {

using TCheck = std::function<void(bool ok, const char* what)>;

void CheckCodePage932(QPlainTextEdit* editor, sd::EditorSearch* search, const TCheck& check) {
    editor->setPlainText(QString::fromUtf8("a😀 b? c€ b?"));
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

    // By name, as scripts and SLOT() connections reach it; a new binding ignores case.
    int changes = 0;
    QObject::connect(search, &sd::EditorSearch::findTextChanged, [&changes] { ++changes; });
    bool found = false;
    editor->moveCursor(QTextCursor::Start);
    check(search->setProperty("findText", "B!") && changes == 1 &&
              QMetaObject::invokeMethod(search, "findNext", Q_RETURN_ARG(bool, found)) && found &&
              selected() == 4,
          "a property and a slot by name, case ignored");
}

// The find dialog's one combo box, in the window that the dialog opened.
QComboBox* FindCombo(const QWidget* mainWindow) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != mainWindow && window->isVisible())
            if (auto* combo = window->findChild<QComboBox*>())
                return combo;
    return nullptr;
}

// A key as the keyboard sends it: pressed and released, with its text.
void TypeKey(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

void CheckUtf8(QMainWindow& window, QPlainTextEdit* editor, sd::EditorSearch* search, const TCheck& check) {
    editor->setPlainText(QString::fromUtf8("Ein café, CAFÉ — Ура, дом 😀 ok?"));
    int column = 0;
    QObject::connect(search, &sd::EditorSearch::found, [&column](int, int at) { column = at; });
    auto selected = [&] { return editor->textCursor().selectedText(); };
    auto fromStart = [&] { editor->moveCursor(QTextCursor::Start); };

    search->setMatchCase(false);
    search->setFindText(QString::fromUtf8("CAFÉ"));
    fromStart();
    check(search->findNext() && selected() == QString::fromUtf8("café") && column == 5, "CAFÉ finds café");
    search->setFindText(QString::fromUtf8("Д"));
    fromStart();
    check(search->findNext() && selected() == QString::fromUtf8("д") && column == 23,
          "Д finds д, the column as the editor counts");
    // Stopping at the end, a second search finds no other "?".
    search->setWrapAround(false);
    search->setFindText("?");
    fromStart();
    check(search->findNext() && editor->textCursor().selectionStart() == 31 && !search->findNext(),
          "? finds the ? that is one, never a part of the emoji");
    search->setReplaceText("e");
    search->setFindText(QString::fromUtf8("É"));
    check(search->replaceAll() == 2 &&
              editor->toPlainText() == QString::fromUtf8("Ein cafe, CAFe — Ура, дом 😀 ok?"),
          "replaces É and é, nothing else");
    editor->undo();
    check(editor->toPlainText() == QString::fromUtf8("Ein café, CAFÉ — Ура, дом 😀 ok?"), "one undo step");

    // Nothing at the caret to pick: the dialog opens empty.
    search->setFindText(QString());
    editor->moveCursor(QTextCursor::End);
    window.show();
    search->showFindDialog();
    QComboBox* combo = FindCombo(&window);
    check(combo != nullptr, "the find dialog shows its combo box");
    if (!combo)
        return;
    TypeKey(combo, Qt::Key_Eacute, QString::fromUtf8("é"));
    check(combo->currentText() == QString::fromUtf8("é") && search->findText() == QString::fromUtf8("é"),
          "é typed enters the find dialog");
    fromStart();
    check(search->findNext() && editor->textCursor().selectionStart() == 7, "the typed é finds é");
}

// The title of the one dialog open.
QString DialogTitle(const QWidget* mainWindow) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != mainWindow && window->isVisible())
            return window->windowTitle();
    return QString();
}

void CheckTitles(QMainWindow& window, sd::EditorSearch* search, const char* find, const char* replace,
                 const TCheck& check) {
    search->showFindDialog();
    QApplication::processEvents();
    check(DialogTitle(&window) == QString::fromUtf8(find), "the find dialog's title follows the locale");
    search->findDialog()->Hide();
    search->showReplaceDialog();
    QApplication::processEvents();
    check(DialogTitle(&window) == QString::fromUtf8(replace), "the replace dialog's title follows the locale");
    search->replaceDialog()->Hide();
}

} // namespace

int main(int argc, char* argv[]) {
    const bool utf8 = argc > 1 && std::strcmp(argv[1], "utf8") == 0;
    // Before anything of the library reads the code page.
    if (utf8)
        sd::SetSystemCodePage(sd::TCodePage::Utf8);
    QApplication app(argc, argv);
    QMainWindow window;
    auto* editor = new QPlainTextEdit;
    window.setCentralWidget(editor);
    sd::InstallDialogTranslations();
    auto* search = new sd::EditorSearch(editor);
    int failures = 0;
    const TCheck check = [&](bool ok, const char* what) {
        failures += ok ? 0 : (std::printf("FAIL: %s\n", what), 1);
    };
    if (argc > 3)
        CheckTitles(window, search, argv[2], argv[3], check);
    if (utf8)
        CheckUtf8(window, editor, search, check);
    else
        CheckCodePage932(editor, search, check);
    search->showReplaceDialog();
    window.show();
    QTimer::singleShot(100, &window, &QMainWindow::close); // ends the program, the dialog open
    return app.exec() + failures;
}

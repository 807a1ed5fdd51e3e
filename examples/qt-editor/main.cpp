// qt-editor: an ordinary Qt text editor that finds and replaces with the
// search dialogs. Find... (Ctrl+F), Replace... (Ctrl+H), F3, Shift+F3 and
// Highlight All; both histories and the case option are kept with QSettings.
//
//   qt-editor [FILE] [--find TEXT] [--quit]
//
// --find searches once at start; --quit then prints the status line and
// ends, for scripts.
#include <codepage/CodePage.h>
#include <editor/EditorSearch.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // Its files are UTF-8, as outside Japan: search in UTF-8 too (the default is code page 932).
    sd::SetSystemCodePage(sd::TCodePage::Utf8);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("SearchDialogs");
    QApplication::setApplicationName("qt-editor");
    QCommandLineParser parser;
    parser.addPositionalArgument("file", "The text file to open.");
    const QCommandLineOption findOption("find", "Search for text at start.", "text");
    const QCommandLineOption quitOption("quit", "Print the status line after start and quit.");
    parser.addOptions({findOption, quitOption});
    parser.addHelpOption();
    parser.process(app);

    QMainWindow window;
    auto* editor = new QPlainTextEdit;
    window.setCentralWidget(editor);
    window.resize(640, 420);
    if (!parser.positionalArguments().isEmpty()) {
        QFile file(parser.positionalArguments().first());
        if (file.open(QIODevice::ReadOnly))
            editor->setPlainText(QString::fromUtf8(file.readAll()));
        window.setWindowFilePath(file.fileName());
    }

    // The dialogs belong to the editor's window; Enter and "Find Next" add to
    // the history, case is ignored until the user or the settings say otherwise.
    auto* search = new sd::EditorSearch(editor);
    QSettings settings;
    search->setFindHistory(settings.value("findHistory").toStringList());
    if (settings.contains("replaceHistory"))
        search->setReplaceHistory(settings.value("replaceHistory").toStringList());
    search->setMatchCase(settings.value("matchCase", false).toBool());

    QMenu* menu = window.menuBar()->addMenu("&Search");
    menu->addAction("&Find...", QKeySequence::Find, search, &sd::EditorSearch::showFindDialog);
    menu->addAction("&Replace...", Qt::CTRL | Qt::Key_H, search, &sd::EditorSearch::showReplaceDialog);
    menu->addAction("Find &Next", Qt::Key_F3, search, &sd::EditorSearch::findNext);
    menu->addAction("Find &Previous", Qt::SHIFT | Qt::Key_F3, search, &sd::EditorSearch::findPrevious);
    QAction* highlight = menu->addAction("&Highlight All");
    highlight->setCheckable(true);
    QObject::connect(highlight, &QAction::toggled, search, &sd::EditorSearch::setHighlightAll);
    QObject::connect(search, &sd::EditorSearch::highlightAllChanged, highlight, &QAction::setChecked);

    QStatusBar* status = window.statusBar();
    QObject::connect(search, &sd::EditorSearch::found, status, [status](int line, int column) {
        status->showMessage(QString("Found at line %1, column %2").arg(line).arg(column));
    });
    // "3 of 17" stays beside the message until the next search.
    auto* count = new QLabel;
    status->addPermanentWidget(count);
    QObject::connect(search, &sd::EditorSearch::wrapped, status,
                     [status] { status->showMessage(status->currentMessage() + " (Search wrapped)"); });
    QObject::connect(search, &sd::EditorSearch::counted, count,
                     [count](int index, int total) { count->setText(QString("%1 of %2").arg(index).arg(total)); });
    QObject::connect(search, &sd::EditorSearch::notFound, status, [status, count] {
        status->showMessage("Not found");
        count->clear();
    });
    QObject::connect(search, &sd::EditorSearch::replaced, status,
                     [status](int count) { status->showMessage(QString("%1 replaced").arg(count)); });

    window.show();
    if (parser.isSet(findOption)) {
        search->setFindText(parser.value(findOption));
        search->findNext();
    }
    const int result = parser.isSet(quitOption) ? 0 : app.exec();
    if (parser.isSet(quitOption))
        QTextStream(stdout) << status->currentMessage() << Qt::endl;
    settings.setValue("findHistory", search->findHistory());
    settings.setValue("replaceHistory", search->replaceHistory());
    settings.setValue("matchCase", search->matchCase());
    return result;
}

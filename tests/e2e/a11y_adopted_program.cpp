// A Qt program that adopts both dialogs through EditorSearch, as the
// accessibility check sees one: a QMainWindow with an editor and two buttons,
// "Find" and "Replace", that open the dialogs. Runs until it is ended.
#include "editor/EditorSearch.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow mainWindow;
    mainWindow.setWindowTitle("Adopted dialogs");
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* editor = new QPlainTextEdit(QStringLiteral("Accessible text\n"));
    auto* find = new QPushButton(QStringLiteral("Find"));
    auto* replace = new QPushButton(QStringLiteral("Replace"));
    layout->addWidget(find);
    layout->addWidget(replace);
    layout->addWidget(editor);
    mainWindow.setCentralWidget(central);
    auto* search = new sd::EditorSearch(editor);
    QObject::connect(find, &QPushButton::clicked, search, &sd::EditorSearch::showFindDialog);
    QObject::connect(replace, &QPushButton::clicked, search, &sd::EditorSearch::showReplaceDialog);
    mainWindow.resize(500, 300);
    mainWindow.show();
    return app.exec();
}

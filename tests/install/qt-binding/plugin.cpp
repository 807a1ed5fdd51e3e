// A shared library that links the binding: the archives must be position
// independent.
#include <editor/EditorSearch.h>

#include <QPlainTextEdit>

sd::EditorSearch* AddSearch(QPlainTextEdit* editor) {
    return new sd::EditorSearch(editor);
}

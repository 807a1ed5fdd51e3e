// EditorSearch: the find and replace dialogs bound to a QPlainTextEdit.
//
//     auto* search = new sd::EditorSearch(editor);   // a child of editor
//     findAction->setShortcut(QKeySequence::Find);
//     QObject::connect(findAction, &QAction::triggered, search, &sd::EditorSearch::showFindDialog);
//     QObject::connect(nextAction, &QAction::triggered, search, &sd::EditorSearch::findNext);
//
// Both dialogs belong to the editor's window: they stay above it, go with
// it, and never keep the program running. Their buttons call the functions
// below. The search works on the editor's text as bytes of the system's code
// page (sd::SystemCodePage(): code page 932 unless the program chose UTF-8
// with sd::SetSystemCodePage before the first binding), as the dialogs' own
// texts are. When case does not matter, code page 932 folds the ASCII
// letters and UTF-8 every letter whose folded form has as many bytes. A hit
// that begins inside a character is passed over, and a search that found
// nothing is not run again in the same direction until the direction, the
// case option or the find text changes. A character that the code page
// cannot hold matches only itself; a line break is one unit, found whole by
// "\n" (or "\r\n") and never by half.
//
// The binding follows whatever document the editor holds. It may outlive
// its editor, and the editor may be deleted at any time, in a slot of these
// signals too: from then on the searches return false and replaceAll 0.
#pragma once

#include "editor/editor_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QPlainTextEdit;

namespace sd {

class TFindDialogBox;
class TReplaceDialogBox;

class SD_EDITOR_EXPORT EditorSearch : public QObject {
    Q_OBJECT
public:
    // A child of editor; both dialogs belong to the editor's window.
    explicit EditorSearch(QPlainTextEdit* editor);
    ~EditorSearch() override;

    // For options such as Size, EOption, FOption. Handlers of the program's
    // own (OnFind, OnShow, ...) run after the binding's work and leave the
    // binding working: it hears the dialogs through their dispatchers.
    TFindDialogBox* findDialog() const;
    TReplaceDialogBox* replaceDialog() const;

    // Opening one dialog closes the other. The find text becomes the
    // selection, or the word at the caret, when there is one.
    void showFindDialog();
    void showReplaceDialog();

    // The one find text: what findNext, findPrevious, replaceAndFindNext
    // and replaceAll look for, and what both dialogs show, whichever dialog
    // or call set it last. A new one, typed, picked or set, restarts the
    // search. A line break in it is "\n" or "\r\n".
    QString findText() const;
    void setFindText(const QString& text);
    // The replace dialog's replacement text.
    QString replaceText() const;
    void setReplaceText(const QString& text);
    // Both dialogs' case option; a change restarts the search.
    bool matchCase() const;
    void setMatchCase(bool on);
    // The find texts the user entered, newest first, shared by both dialogs.
    QStringList findHistory() const;
    void setFindHistory(const QStringList& history);

    // Select the next occurrence down from the caret or the selection, or up;
    // false when there is none (or the search was not run again).
    bool findNext();
    bool findPrevious();
    // Replaces the occurrence at the selection start, if there is one, then
    // searches in the replace dialog's direction; true when that search
    // found one. A read-only editor is only searched.
    bool replaceAndFindNext();
    // Replaces every occurrence as one undo step; returns the count (0 in a
    // read-only editor).
    int replaceAll();

Q_SIGNALS:
    // 1-based; the column counts the code page's bytes from the line's start.
    void found(int line, int column);
    void notFound();
    void replaced(int count);
    // The text in the code page's bytes passes 2 GiB - 2, which the search's
    // 32-bit positions cannot reach, or a replacement would make it so: the
    // search or replacement asked for is refused, with this signal alone
    // (no notFound, no replaced); the call returns false or 0 and the text
    // stays as it is. The editor goes on working; once the text is shorter,
    // the searches work again.
    void textTooLarge();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sd

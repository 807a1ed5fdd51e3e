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
// that begins inside a character is passed over. A search that reaches the
// end (or the start, going up) goes on from the other end, once round; with
// wrapAround off, a search that found nothing is not run again in the same
// direction until the direction, the case option, the find text or the
// editor's text changes. A character that the code page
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
    Q_PROPERTY(QString findText READ findText WRITE setFindText NOTIFY findTextChanged)
    Q_PROPERTY(QString replaceText READ replaceText WRITE setReplaceText NOTIFY replaceTextChanged)
    Q_PROPERTY(bool matchCase READ matchCase WRITE setMatchCase NOTIFY matchCaseChanged)
    Q_PROPERTY(QStringList findHistory READ findHistory WRITE setFindHistory NOTIFY findHistoryChanged)
    Q_PROPERTY(
        QStringList replaceHistory READ replaceHistory WRITE setReplaceHistory NOTIFY replaceHistoryChanged)
    Q_PROPERTY(bool highlightAll READ highlightAll WRITE setHighlightAll NOTIFY highlightAllChanged)
    Q_PROPERTY(bool wrapAround READ wrapAround WRITE setWrapAround NOTIFY wrapAroundChanged)
    Q_PROPERTY(bool showProgress READ showProgress WRITE setShowProgress)
    Q_PROPERTY(bool showResults READ showResults WRITE setShowResults)
public:
    // A child of editor; both dialogs belong to the editor's window. As a Qt
    // program's dialogs do, they start ignoring case, add what the user
    // searches for to their histories (on Enter and on the find button:
    // EOption and FOption on), speak the application's language and keep
    // the desktop's manners (DesktopManners on): Esc closes, Return presses
    // the focused button, the font follows the application's.
    explicit EditorSearch(QPlainTextEdit* editor);
    ~EditorSearch() override;

    // For options such as Size, EOption, FOption. Handlers of the program's
    // own (OnFind, OnShow, ...) run after the binding's work and leave the
    // binding working: it hears the dialogs through their dispatchers.
    TFindDialogBox* findDialog() const;
    TReplaceDialogBox* replaceDialog() const;

    // The one find text: what findNext, findPrevious, replaceAndFindNext
    // and replaceAll look for, and what both dialogs show, whichever dialog
    // or call set it last. A new one, typed, picked or set, restarts the
    // search. A line break in it is "\n" or "\r\n".
    QString findText() const;
    // The replace dialog's replacement text.
    QString replaceText() const;
    // Both dialogs' case option, off at first; a change restarts the search.
    bool matchCase() const;
    // The find texts the user entered, newest first, shared by both dialogs.
    QStringList findHistory() const;
    // The replace dialog's list of replacement texts, newest first.
    QStringList replaceHistory() const;
    // Whether every occurrence of the find text in view is marked, off at first.
    bool highlightAll() const;
    // Whether a search goes on from the other end of the text; on at first.
    bool wrapAround() const;
    // The occurrences the searches step through (overlapping ones each
    // count), as of the last search that found one; -1 while counting
    // runs, before it, and once the text changed.
    int matchCount() const;
    // 1-based place of the selected occurrence among them; 0 when unknown.
    int matchIndex() const;
    // Whether a long replaceAll shows its own progress dialog; on at first.
    bool showProgress() const;
    // Whether each dialog shows what the last action came to (found, "n of
    // m", wrapped, not found, n replaced) on a line of its own, which a
    // screen reader hears without the focus moving; on at first.
    bool showResults() const;

public Q_SLOTS:
    // Opening one dialog closes the other. The find text becomes the
    // selection, or the word at the caret, when there is one.
    void showFindDialog();
    void showReplaceDialog();

    void setFindText(const QString& text);
    void setReplaceText(const QString& text);
    void setMatchCase(bool on);
    // Also the replace dialog's list of replacements, as a program that
    // keeps one history has it.
    void setFindHistory(const QStringList& history);
    void setReplaceHistory(const QStringList& history);
    // Marks the visible occurrences faintly, painted over the editor's view;
    // the program's own extra selections are left alone.
    void setHighlightAll(bool on);
    void setWrapAround(bool on);
    // Off for a program that shows progress itself.
    void setShowProgress(bool on);
    void setShowResults(bool on);

    // Select the next occurrence down from the caret or the selection, or up;
    // false when there is none (or the search was not run again). A dialog
    // that would cover the occurrence moves off it, above or below.
    bool findNext();
    bool findPrevious();
    // Replaces the occurrence at the selection start, if there is one, then
    // searches in the replace dialog's direction; true when that search
    // found one. A read-only editor is only searched.
    bool replaceAndFindNext();
    // Replaces every occurrence as one undo step; returns the count (0 in a
    // read-only editor). One that runs longer than half a second keeps the
    // window painting: it shows a window-modal progress dialog (see
    // showProgress), keeps the editor read-only and returns to the event
    // loop between slices of work; a cancel, or an end from outside (the
    // binding or the editor deleted, a new document, the window closed),
    // ends it with replaceAllCancelled and 0, the text as it was (undo on
    // or off) and its undo steps too. A change of the text by the program
    // during the run ends it with the number of the run's replacements
    // that the text still holds (replaceAllCancelled when none). A call
    // while a run of this binding or another works on the editor's
    // document returns 0 at once with replaceAllRefused.
    int replaceAll();
    // Cancels the replaceAll that is running, at its next slice.
    void cancelReplaceAll();

Q_SIGNALS:
    // 1-based; the column counts as the editor's cursor does:
    // QTextCursor::positionInBlock() + 1 at the start of the occurrence.
    void found(int line, int column);
    void notFound();
    // After found, when the search went on from the other end of the text.
    void wrapped();
    // After each search that found an occurrence: at once on a small text,
    // from the event loop on a large one (never for a search or an edit
    // that came since); as matchIndex() and matchCount().
    void counted(int index, int total);
    void replaced(int count);
    // A long replaceAll is this far, 0 to 100; a slot may cancelReplaceAll.
    void progress(int percent);
    // A replaceAll was cancelled: nothing was replaced (no replaced signal).
    void replaceAllCancelled();
    // A replaceAll was not started: a replaceAll runs on the same document
    // (no replaced signal).
    void replaceAllRefused();
    // The text in the code page's bytes passes 2 GiB - 2, which the search's
    // 32-bit positions cannot reach, or a replacement would make it so: the
    // search or replacement asked for is refused, with this signal alone
    // (no notFound, no replaced); the call returns false or 0 and the text
    // stays as it is. The editor goes on working; once the text is shorter,
    // the searches work again.
    void textTooLarge();

    // Once for each change, whether the user made it in a dialog (typing,
    // the case box, an entry added to or deleted from a list) or the
    // program did.
    void findTextChanged(const QString& text);
    void replaceTextChanged(const QString& text);
    void matchCaseChanged(bool on);
    void findHistoryChanged(const QStringList& history);
    void replaceHistoryChanged(const QStringList& history);
    void highlightAllChanged(bool on);
    void wrapAroundChanged(bool on);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sd

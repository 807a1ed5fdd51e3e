// TReplaceAllRun: a replace-all on a large text that keeps the window alive.
// It works in slices: first the occurrences and the new text, read from a
// copy of the bytes by the driver's own steps (so it replaces exactly what
// ReplaceAllText would), then each occurrence replaced in the document on
// its own, a slice at a time, all in one edit block: the document's other
// characters are never touched. While it takes less than LongAfterMs it
// touches nothing but what ReplaceAllText touches; past that it returns to
// the event loop between slices, with a window-modal progress dialog (unless
// the owner shows progress itself) and the editor read-only. A run that does
// not finish (a cancel, the binding or the editor deleted, a new document, the
// window closed) puts back what it wrote: through undo where the undo stack
// still holds its step, else occurrence by occurrence from the old bytes, so
// that it holds with undo off too. Internal to the library.
#pragma once

#include "driver/SearchDriver.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QPlainTextEdit;
class QProgressDialog;
class QTextDocument;
class QWidget;

namespace sd {

class TBusyCursor;
class TPlainTextBytes;

class TReplaceAllRun {
public:
    // Gone: the owner is no more (what was written is taken back all the
    // same while the document lives).
    enum class TEnd { Done, Cancelled, TooLarge, Gone };

    // owner: the object whose end ends the run at once (the binding); bytes
    // lives as long as it does.
    TReplaceAllRun(QObject* owner, QPlainTextEdit* edit, TPlainTextBytes& bytes);
    ~TReplaceAllRun();
    TReplaceAllRun(const TReplaceAllRun&) = delete;
    TReplaceAllRun& operator=(const TReplaceAllRun&) = delete;

    // Replaces every occurrence; count gets their number when Done (after
    // a change from outside, those of the run that the text still holds).
    // After Gone, nothing of the owner may be touched.
    TEnd Run(const TMatcher& matcher, int32_t& count);
    // Stops a run at its next slice.
    void Cancel() { FCancelled = true; }
    // Whether a run, of any owner, works on the document: another one
    // would write under it.
    static bool Holds(const QTextDocument* document);

    // With the dialog, or without it for an owner that shows Progress.
    bool ShowDialog = true;
    // 0 to 100, each time the work gets a percent further in a long run.
    std::function<void(int percent)> Progress;

    // A run is long, and lets the window live, after this many ms. Tests
    // lower it to reach a long run with a small text.
    static inline int LongAfterMs = 500;
    // The most ms of work between two turns of the event loop.
    static inline int SliceMs = 40;
    // A text of at most this many bytes whose new text is made before the
    // run turns long takes it in one piece, as ReplaceAllText gives it: that
    // costs less than replacing each occurrence on its own, but it cannot
    // stop to let the window live. At some 50 ms of work a megabyte when
    // every line changes, and twice the time on a busy machine, a megabyte
    // keeps the window waiting well under LongAfterMs; a larger text is
    // written in slices, which never keep it waiting past LongAfterMs and a
    // slice. Tests set 0 to reach the slices.
    static inline size_t WholeTextBytes = 1024 * 1024;

private:
    class TWatcher;

    // False when the run must stop: cancelled, changed from outside, or
    // the owner or the editor gone.
    bool Breathe(int percent);
    void BecomeLong();
    TEnd Stopped() const;
    // Replaces the occurrences at hits one by one in the document, in
    // slices; every other character stays as it is. Unless Done, the
    // document is as it was. A change of the text from outside ends it Done,
    // with count the occurrences replaced by then. Each occurrence, in old
    // as in result, begins and ends on a character.
    TEnd WriteInPlace(const std::string& old, const std::string& result, const std::vector<TReplaced>& hits,
                      int32_t& count);
    // Puts the old text back at the first written occurrences, which begin
    // at the old text's positions at (written[j]); undo when its step is
    // ours alone.
    void TakeBack(QTextDocument* document, const std::string& old, const std::string& result,
                  const std::vector<TReplaced>& hits, const std::vector<int>& written, bool undoUsable);
    // How many of the first written occurrences the text holds in their
    // place after a change from outside: those in the stretches before and
    // after it that read as the run left them.
    int32_t StillThere(const std::string& old, const std::string& result, const std::vector<TReplaced>& hits,
                       size_t written) const;
    // The program's own setReadOnly during the run is what stays after it.
    void ReadOnlyChanged();
    void SetReadOnly(bool on);

    QPointer<QObject> FOwner;
    QPointer<QPlainTextEdit> FEdit;
    QPointer<QTextDocument> FDocument;
    TPlainTextBytes& FBytes;
    QPointer<QWidget> FWindow;
    QPointer<QProgressDialog> FDialog;
    std::unique_ptr<TWatcher> FWatcher;
    std::unique_ptr<TBusyCursor> FBusy;
    QMetaObject::Connection FWatch;
    QElapsedTimer FClock;
    qint64 FTurnMs = 0;
    int FPercent = -1;
    bool FLong = false;
    bool FCancelled = false;
    bool FOwnEdit = false;
    bool FOutsideChange = false;
    bool FWasReadOnly = false;
    bool FOwnReadOnly = false;
    bool FUndoLost = false;
    bool FCloseSeen = false;
};

} // namespace sd

// TFrameForm: the main window of the test program. It shows Readme.txt in a
// memo, owns one find and one replace dialog, answers their events by
// searching and replacing in the memo, reports results in its caption and
// keeps the find history in Find.txt beside the program.
#pragma once

#include "app/MemoSearchEditor.h"
#include "driver/SearchDriver.h"
#include "platform/Form.h"
#include "platform/Strings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sd {

class TPanel;
class TButton;
class TMemo;
class TEdit;
class TLabel;
class TUpDown;
class TFindDialogBox;
class TReplaceDialogBox;
class TDialogBinder;
struct TFrameFormProbe;

class TFrameForm : public TForm {
public:
    explicit TFrameForm(TComponent* AOwner);
    ~TFrameForm() override;

    // The window's components, all owned by the window.
    TPanel* Panel1;
    TPanel* Panel2;
    TButton* Button1;
    TMemo* Memo1;
    TFindDialogBox* FindDialogBox1;
    TButton* Button4;
    TButton* Button3;
    TEdit* Edit2;
    TLabel* Label2;
    TUpDown* UpDown2;
    TButton* Button2;
    TLabel* Label1;
    TEdit* Edit1;
    TReplaceDialogBox* ReplaceDialogBox1;

    // Event handlers, bound in the constructor.
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FindDialogBox1Show(TObject* Sender);
    void FindDialogBox1Find(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void FindDialogBox1ChangeDivision(TObject* Sender);
    void FindDialogBox1ChangeFindText(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void ReplaceDialogBox1ChangeDivision(TObject* Sender);
    void ReplaceDialogBox1ChangeFindText(TObject* Sender);
    void ReplaceDialogBox1Show(TObject* Sender);
    void ReplaceDialogBox1Find(TObject* Sender);
    void ReplaceDialogBox1ReplaceFind(TObject* Sender);
    void ReplaceDialogBox1ReplaceAll(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FindDialogBox1ChangeDirection(TObject* Sender);
    void ReplaceDialogBox1ChangeDirection(TObject* Sender);

private:
    // Lets the tests read the search state.
    friend struct TFrameFormProbe;

    void CreateControls();
    void BindEvents();

    // The search driver over Memo1: each calls Search's method of its name.
    void SearchText(bool Direction, bool MatchCase);
    void ShowSearchResult();
    void PickFindText();
    int32_t ReplaceAllText(const std::string& pattern, const std::string& replacement, bool MatchCase);

    // A search starts by taking its result out of the caption and mostly
    // ends by putting the new one in: the plain caption waits until the
    // search is over, so that the window's title changes once per search.
    bool PlainCaptionWaits = false;
    void ShowWaitingCaption();

    std::string FileName;
    // Memo1 as the driver sees it (bound when Memo1 is made), and the driver,
    // which keeps SearchString, FoundPos and LastDirection.
    TMemoSearchEditor MemoEditor;
    TSearchDriver Search{MemoEditor};
    // What the dialogs' events do to Memo1 (made with the dialogs).
    std::unique_ptr<TDialogBinder> Binder;

    // Whether the close may write the history: only over one that was
    // taken in whole, or where there is none to lose.
    bool HistoryMayBeWritten() const;

    // Where the close writes the history, and what reading it came to
    // (none when the start stopped before it).
    std::string HistoryFileName;
    std::optional<TLinesOutcome> HistoryRead;
    // The find history as the start took it in, and the file it came from.
    TLinesFile HistoryLoaded;
};

extern TFrameForm* FrameForm;

} // namespace sd

// A minimal owner of a find dialog: a window with a text and a button that
// opens the dialog; "次を検索" selects the next occurrence in the text, and
// the window's caption tells when there is none.
#include "components/FindDialog.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "codepage/Cp932Codec.h"
#include "platform/Form.h"
#include "platform/Memo.h"
#include "text/DataList.h"
#include "text/ToolBox.h"

#include <cstdint>
#include <string>

using namespace sd;

class TOwnerForm : public TForm {
public:
    explicit TOwnerForm(TComponent* AOwner) : TForm(AOwner) {
        SetCaption("Find owner");
        SetClientWidth(480);
        SetClientHeight(300);

        Memo = new TMemo(this);
        Memo->SetParent(this);
        Memo->SetBounds(8, 40, 464, 252);
        Memo->SetHideSelection(false);
        Memo->SetText(Cp932(u8"Find me, find me again.\r\n検索して、また検索して。"));

        auto* findButton = new TButton(this);
        findButton->SetParent(this);
        findButton->SetCaption(Cp932(u8"検索..."));
        findButton->SetBounds(8, 8, 90, 25);
        findButton->OnClick = [this](TObject*) {
            Dialog->SetSize(14);
            Dialog->Execute();
        };

        // Owned by this window: destroyed with it.
        Dialog = new TFindDialogBox(this);
        Dialog->OnShow = [this](TObject*) { Dialog->SetFindText(Memo->SelText()); };
        Dialog->OnFind = [this](TObject*) { FindNext(); };
    }

private:
    // Searches from the byte after the selection start (down) or before it
    // (up), and passes over hits that begin inside a double-byte character.
    void FindNext() {
        const std::string& text = Memo->Text();
        const std::string pattern = Dialog->FindText();
        const bool down = Dialog->Direction();
        int32_t pos = Memo->SelStart() + 1 + (Memo->SelLength() > 0 ? (down ? 1 : -1) : 0);
        const auto lastStart = static_cast<int32_t>(text.size()) - static_cast<int32_t>(pattern.size()) + 1;
        if (!down && pos > lastStart)
            pos = lastStart;
        int32_t found = 0;
        do {
            found = down ? StrSearchFrom(pattern, text, pos, Dialog->Division())
                         : StrSearchBackFrom(pattern, text, pos, Dialog->Division());
            pos = down ? found + 1 : found - 1;
        } while (found != 0 && StrByteKind(text, found) == TrailByte);
        SetCaption(found != 0 ? "Find owner" : "Find owner - not found");
        if (found != 0) {
            Memo->SetSelStart(found - 1);
            Memo->SetSelLength(static_cast<int32_t>(pattern.size()));
        }
    }

    TMemo* Memo;
    TFindDialogBox* Dialog;
};

int main() {
    Application->Initialize();
    Application->CreateForm<TOwnerForm>();
    Application->Run();
    return 0;
}

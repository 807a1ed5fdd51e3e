// A shared library that links the search routines and the find dialog.
#include "codepage/Cp932Codec.h"
#include "components/FindDialog.h"
#include "platform/Application.h"
#include "text/ToolBox.h"

#include <string>

int RunSearchPlugin() {
    // C++17 has no char8_t literals: UTF-8 text goes through Utf8ToCp932.
    const std::string text = sd::Utf8ToCp932("abc ＡＢＣ abc");
    if (sd::StrSearchFrom("abc", text, 2, true) != 12)
        return 1;
    auto* dialog = new sd::TFindDialogBox(sd::Application);
    dialog->SetFindText("abc");
    const bool kept = dialog->FindText() == "abc";
    delete dialog;
    return kept ? 0 : 2;
}

// Uses the installed search routines and the codec without Qt; exits 0 only
// when each gives the expected result.
#include "codepage/Cp932Codec.h"
#include "text/DataList.h"
#include "text/ToolBox.h"

#include <cstdio>
#include <string>

using namespace sd;

int main() {
    const std::string text = Cp932(u8"abc ＡＢＣ abc");
    std::string replaced = text;
    const bool ok = StrSearch("ABC", text, false) == 1 && StrSearchBack("abc", text, true) == 12 &&
                    StrSearchFrom("abc", text, 2, true) == 12 && StrByteKind(text, 6) == TrailByte &&
                    StrReplaceAll(replaced, "abc", "x", true) == 2 && Cp932ToUtf8(replaced) == "x ＡＢＣ x";
    std::puts(ok ? "routines ok" : "routines FAILED");
    return ok ? 0 : 1;
}

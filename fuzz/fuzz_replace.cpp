// StrReplaceAll against the naive reference.
#include "codepage/CodePage_p.h"
#include "fuzz/FuzzCheck.h"
#include "tests/text/NaiveReference.h"
#include "text/ToolBox.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace sd;

namespace {
constexpr size_t MaxPatternLength = 16;
// The same limit as the pattern's, so a replacement may be shorter or longer than the match and
// the text may shrink or grow.
constexpr size_t MaxReplacementLength = 16;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool matchCase = input.ConsumeBool();
    // Either code page: ignoring case, UTF-8 reads around each byte.
    const TCodePageGuard page(input.ConsumeBool() ? TCodePage::Utf8 : TCodePage::Cp932);
    // May come out empty: it ends at the limit, at the input's end or at a backslash followed by
    // another character.
    const std::string pattern = input.ConsumeRandomLengthString(MaxPatternLength);
    const std::string replacement = input.ConsumeRandomLengthString(MaxReplacementLength);
    // Taken last, as it uses up the input.
    const std::string target = input.ConsumeRemainingBytesAsString();

    std::string actual = target;
    std::string expected = target;
    const int32_t count = StrReplaceAll(actual, pattern, replacement, matchCase);
    // The reference call also rewrites expected, so it must run before the texts are compared.
    FUZZ_CHECK(count == naive::ReplaceAll(expected, pattern, replacement, matchCase));
    FUZZ_CHECK(actual == expected);
    return 0;
}

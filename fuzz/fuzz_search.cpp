// StrSearch, StrSearchBack, StrSearchFrom and StrSearchBackFrom against the
// naive reference.
#include "codepage/CodePage_p.h"
#include "fuzz/FuzzCheck.h"
#include "tests/text/NaiveReference.h"
#include "text/ToolBox.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace sd;

namespace {

// Every position is tried on short texts; longer ones get the given ones.
constexpr size_t TryEveryPositionUpTo = 64;
constexpr size_t MaxPatternLength = 24;

void CheckPositioned(const std::string& pattern, const std::string& text, int32_t position, bool matchCase) {
    FUZZ_CHECK(StrSearchFrom(pattern, text, position, matchCase) ==
               naive::SearchFrom(pattern, text, position, matchCase));
    FUZZ_CHECK(StrSearchBackFrom(pattern, text, position, matchCase) ==
               naive::SearchBackFrom(pattern, text, position, matchCase));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool matchCase = input.ConsumeBool();
    // Either code page: ignoring case, UTF-8 reads around each byte.
    const TCodePageGuard page(input.ConsumeBool() ? TCodePage::Utf8 : TCodePage::Cp932);
    const int32_t position = input.ConsumeIntegral<int32_t>();
    const std::string pattern = input.ConsumeRandomLengthString(MaxPatternLength);
    // Exactly as long as the input, so that a read past its end is caught.
    const std::string text = input.ConsumeRemainingBytesAsString();

    FUZZ_CHECK(StrSearch(pattern, text, matchCase) == naive::Search(pattern, text, matchCase));
    FUZZ_CHECK(StrSearchBack(pattern, text, matchCase) == naive::SearchBack(pattern, text, matchCase));
    CheckPositioned(pattern, text, position, matchCase);
    if (text.size() <= TryEveryPositionUpTo) {
        for (int32_t p = -1; p <= static_cast<int32_t>(text.size()) + 2; ++p)
            CheckPositioned(pattern, text, p, matchCase);
    }
    return 0;
}

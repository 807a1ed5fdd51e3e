// StrByteKind against pairing the bytes from the start of the string, with
// and without lead bytes.
#include "fuzz/FuzzCheck.h"
#include "codepage/CodePage_p.h"
#include "tests/text/NaiveReference.h"
#include "text/DataList.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace sd;

namespace {
// The reference pairs from the start for every position: keep it quick.
constexpr size_t MaxTextLength = 512;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool doubleByteSystem = input.ConsumeBool();
    const std::string text = input.ConsumeBytesAsString(MaxTextLength);

    const TLeadBytesGuard leadBytes(doubleByteSystem ? Cp932LeadBytes() : TLeadByteSet());
    for (int32_t pos = -1; pos <= static_cast<int32_t>(text.size()) + 1; ++pos)
        FUZZ_CHECK(StrByteKind(text, pos) == naive::ByteKind(text, pos));
    return 0;
}

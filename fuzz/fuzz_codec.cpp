// The code page 932 codec: bytes survive decoding and encoding again (the
// codes defined twice becoming their preferred codes) through UTF-16 and
// UTF-8 alike, and any Unicode input encodes without fault.
#include "fuzz/FuzzCheck.h"
#include "codepage/Cp932Codec.h"
#include "tests/text/NaiveReference.h"

#include <cstring>

using namespace sd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::string viaUtf16 = Utf16ToCp932(Cp932ToUtf16(bytes));
    FUZZ_CHECK(viaUtf16 == naive::Cp932RoundTrip(bytes));
    FUZZ_CHECK(Utf8ToCp932(Cp932ToUtf8(bytes)) == viaUtf16);

    // The same bytes read as UTF-8 and as UTF-16: every character, or every
    // byte of an ill-formed sequence, gives at most two bytes.
    FUZZ_CHECK(Utf8ToCp932(bytes).size() <= size);
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    FUZZ_CHECK(Utf16ToCp932(units).size() <= units.size() * 2);
    return 0;
}

#include "text/DataList.h"

#include "codepage/CodePage.h"

namespace sd {

namespace {

// Second bytes accepted after a lead byte: neither control bytes nor the
// bytes above the last lead byte.
constexpr unsigned FirstTrailByte = 0x20;
constexpr unsigned LastTrailByte = 0xFC;

std::bitset<256> MakeTrailByteSet() {
    std::bitset<256> set;
    for (unsigned b = FirstTrailByte; b <= LastTrailByte; ++b)
        set.set(b);
    return set;
}

} // namespace

const std::bitset<256> TrailByteSet = MakeTrailByteSet();

uint8_t StrByteKind(const std::string& s, int32_t pos) {
    const int64_t length = static_cast<int64_t>(s.size());
    const auto at = [&s](int64_t position) { return static_cast<unsigned char>(s[position - 1]); };
    // Whether the bytes at position and position + 1 form a double-byte
    // character; position + 1 must lie inside s.
    const auto beginsPair = [&](int64_t position) {
        return LeadBytes.test(at(position)) && TrailByteSet.test(at(position + 1));
    };

    if (length == 0 || pos < 1 || pos > length || at(pos) == 0x00)
        return SingleByte;
    if (pos == 1)
        return length >= 2 && beginsPair(1) ? LeadByte : SingleByte;

    // Go back to the start of the run of bytes that each begin a pair; the
    // run is paired from its start.
    int64_t k = int64_t{pos} - 1;
    while (k >= 1 && beginsPair(k))
        --k;
    if ((pos - k) % 2 == 0)
        return TrailByte;
    // The last byte of a string is never reported as a lead byte.
    if (pos == length)
        return SingleByte;
    return beginsPair(pos) ? LeadByte : SingleByte;
}

} // namespace sd

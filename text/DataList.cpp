#include "text/DataList.h"

#include "text/DataList_p.h"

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
    if (pos < 1 || static_cast<size_t>(pos) > s.size())
        return SingleByte;
    const auto index = static_cast<size_t>(pos) - 1;
    if (s[index] == '\0')
        return SingleByte;
    const TStrByteKindRule rule;
    if (!IsCharacterStart(s, index, rule))
        return TrailByte;
    // The last byte of a string begins no pair, so it is never a lead byte.
    return rule.BeginsMultiByte(s, index) ? LeadByte : SingleByte;
}

} // namespace sd

#include "codepage/CodePage.h"

#include <algorithm>

namespace sd {

namespace {

struct TByteRange {
    unsigned char first;
    unsigned char last;
};

// The lead-byte ranges that the system reports for code page 932.
constexpr TByteRange Cp932LeadByteRanges[] = {{0x81, 0x9F}, {0xE0, 0xFC}};

} // namespace

TLeadByteSet Cp932LeadBytes() {
    TLeadByteSet set;
    for (const TByteRange& range : Cp932LeadByteRanges)
        for (unsigned b = range.first; b <= range.last; ++b)
            set.set(b);
    return set;
}

TLeadByteSet LeadBytes = Cp932LeadBytes();

TMbcsByteType ByteType(const std::string& s, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= s.size() || s[index] == '\0')
        return TMbcsByteType::mbSingleByte;
    // An odd number of lead bytes right before s[index] leaves it as the
    // second half of the last pair.
    int64_t i = int64_t{index} - 1;
    while (i >= 0 && IsLeadByte(static_cast<unsigned char>(s[i])))
        --i;
    if ((index - i) % 2 == 0)
        return TMbcsByteType::mbTrailByte;
    return IsLeadByte(static_cast<unsigned char>(s[index])) ? TMbcsByteType::mbLeadByte
                                                            : TMbcsByteType::mbSingleByte;
}

std::string UpperCase(const std::string& s) {
    std::string upper(s);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpCase);
    return upper;
}

} // namespace sd

#include "codepage/CodePage.h"

#include "codepage/CharacterStart_p.h"
#include "codepage/CodePage_p.h"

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

namespace {

// The one place that holds the system's lead bytes; LeadBytes reads it.
TLeadByteSet SystemLeadBytes = Cp932LeadBytes();

} // namespace

const TLeadByteSet& LeadBytes = SystemLeadBytes;

TLeadBytesGuard::TLeadBytesGuard(const TLeadByteSet& leadBytes) : FSaved(SystemLeadBytes) {
    SystemLeadBytes = leadBytes;
}

TLeadBytesGuard::~TLeadBytesGuard() {
    SystemLeadBytes = FSaved;
}

TMbcsByteType ByteType(const std::string& s, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= s.size() || s[index] == '\0')
        return TMbcsByteType::mbSingleByte;
    const TByteTypeRule rule;
    if (!IsCharacterStart(s, static_cast<size_t>(index), rule))
        return TMbcsByteType::mbTrailByte;
    return rule.PairBegins(s, static_cast<size_t>(index)) ? TMbcsByteType::mbLeadByte
                                                          : TMbcsByteType::mbSingleByte;
}

std::string UpperCase(const std::string& s) {
    std::string upper(s);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpCase);
    return upper;
}

} // namespace sd

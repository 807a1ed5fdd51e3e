/*
 * Keeps the process's code page with its matching lead-byte set, and classifies and case-folds
 * bytes by them. UsePage changes both together for SetSystemCodePage and the page guard, while the
 * lead-byte guard replaces the set alone. The first SystemCodePage call marks the page as read,
 * after which SetSystemCodePage throws on a different page. CaseFolded asks for the page that way,
 * so it fixes the choice too.
 */
#include "codepage/CodePage.h"

#include "codepage/CaseFolding_p.h"
#include "codepage/CharacterStart_p.h"
#include "codepage/CodePage_p.h"
#include "codepage/Utf8_p.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace sd {

namespace {

struct TByteRange {
    unsigned char first;
    unsigned char last;
};

// The lead-byte ranges that the system reports for code page 932.
constexpr TByteRange Cp932LeadByteRanges[] = {{0x81, 0x9F}, {0xE0, 0xFC}};
// The first bytes of UTF-8's well-formed sequences of two to four bytes.
constexpr TByteRange Utf8LeadByteRange = {0xC2, 0xF4};

TLeadByteSet SetOf(const TByteRange& range) {
    TLeadByteSet set;
    // The counter is wider than a byte, so that even a range ending at 0xFF would end the loop.
    for (unsigned b = range.first; b <= range.last; ++b)
        set.set(b);
    return set;
}

} // namespace

TLeadByteSet Cp932LeadBytes() {
    TLeadByteSet set;
    for (const TByteRange& range : Cp932LeadByteRanges)
        set |= SetOf(range);
    return set;
}

TLeadByteSet Utf8LeadBytes() {
    return SetOf(Utf8LeadByteRange);
}

namespace {

// The one place that holds the system's code page and lead bytes; LeadBytes
// reads the latter.
std::atomic<TCodePage> Page{TCodePage::Cp932};
std::atomic<bool> PageRead{false};
TLeadByteSet SystemLeadBytes = Cp932LeadBytes();

void UsePage(TCodePage page) {
    Page.store(page, std::memory_order_relaxed);
    SystemLeadBytes = page == TCodePage::Utf8 ? Utf8LeadBytes() : Cp932LeadBytes();
}

} // namespace

// Refers to the set instead of copying it, so readers see what UsePage or a guard puts there
// later.
const TLeadByteSet& LeadBytes = SystemLeadBytes;

void SetSystemCodePage(TCodePage page) {
    // Tested before the read flag, so that choosing the current page again does nothing even after
    // a read. Page is loaded directly because SystemCodePage would itself fix it.
    if (page == Page.load(std::memory_order_relaxed))
        return;
    if (PageRead.load(std::memory_order_relaxed))
        throw std::logic_error("sd::SetSystemCodePage: the code page is in use already; choose it once, "
                               "before the first component, search routine or conversion");
    UsePage(page);
}

TCodePage SystemCodePage() {
    // Read on every conversion: written only the first time.
    if (!PageRead.load(std::memory_order_relaxed))
        PageRead.store(true, std::memory_order_relaxed);
    return Page.load(std::memory_order_relaxed);
}

TCodePageGuard::TCodePageGuard(TCodePage page) : FSaved(Page.load(std::memory_order_relaxed)) {
    UsePage(page);
}

TCodePageGuard::~TCodePageGuard() {
    // The lead bytes are derived again from the saved page; nested guards must go in reverse
    // order.
    UsePage(FSaved);
}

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
    // Trail bytes are ruled out first, since a second byte can itself lie in a lead range: in code
    // page 932 the second byte of 0x81 0x81 is a trail byte.
    if (!IsCharacterStart(s, static_cast<size_t>(index), rule))
        return TMbcsByteType::mbTrailByte;
    return rule.BeginsMultiByte(s, static_cast<size_t>(index)) ? TMbcsByteType::mbLeadByte
                                                               : TMbcsByteType::mbSingleByte;
}

std::string UpperCase(const std::string& s) {
    std::string upper(s);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpCase);
    return upper;
}

std::string CaseFolded(std::string_view s) {
    if (SystemCodePage() != TCodePage::Utf8)
        return UpperCase(std::string(s));
    std::string folded;
    folded.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t length = TUtf8Rule::SequenceLength(s, i);
        // A byte that forms no character stays as it is.
        if (length == 1 && static_cast<unsigned char>(s[i]) >= 0x80)
            folded += s[i];
        else
            utf8::AppendCodePoint(folded, casefolding::Folded(utf8::CodePointAt(s, i, length)));
        i += length;
    }
    return folded;
}

} // namespace sd

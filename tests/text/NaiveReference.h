// Deliberately naive versions of the search routines, the double-byte check
// and the codec's round trip, written from what they mean rather than how
// they run: the unit tests and the fuzz targets compare the real code with them.
#pragma once

#include "codepage/CodePage.h"
#include "codepage/Cp932Codec.h"
#include "text/DataList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sd {

namespace naive {

// The bytes as a search compares them: with case ignored, folded as the
// system's code page folds a whole text.
inline std::string Compared(const std::string& s, bool matchCase) {
    return matchCase ? s : CaseFolded(s);
}

// Whether the pattern stands at the 0-based index of the text, both as
// Compared gives them.
inline bool MatchesAt(const std::string& pattern, const std::string& text, int64_t index) {
    return text.compare(static_cast<size_t>(index), pattern.size(), pattern) == 0;
}

// 1-based start of the first occurrence that begins in [first, last], 0 when
// none; also 0 for an empty pattern.
inline int32_t FirstIn(const std::string& pattern, const std::string& text, int64_t first, int64_t last,
                       bool matchCase) {
    if (pattern.empty())
        return 0;
    const std::string p = Compared(pattern, matchCase);
    const std::string t = Compared(text, matchCase);
    for (int64_t s = first; s <= last && s + static_cast<int64_t>(p.size()) - 1 <= int64_t(t.size()); ++s)
        if (MatchesAt(p, t, s - 1))
            return static_cast<int32_t>(s);
    return 0;
}

inline int32_t LastIn(const std::string& pattern, const std::string& text, int64_t first, int64_t last,
                      bool matchCase) {
    if (pattern.empty())
        return 0;
    const std::string p = Compared(pattern, matchCase);
    const std::string t = Compared(text, matchCase);
    const int64_t lastFit = static_cast<int64_t>(t.size()) - static_cast<int64_t>(p.size()) + 1;
    for (int64_t s = last < lastFit ? last : lastFit; s >= first; --s)
        if (MatchesAt(p, t, s - 1))
            return static_cast<int32_t>(s);
    return 0;
}

inline int32_t Search(const std::string& pattern, const std::string& text, bool matchCase) {
    return FirstIn(pattern, text, 1, static_cast<int64_t>(text.size()), matchCase);
}

inline int32_t SearchBack(const std::string& pattern, const std::string& text, bool matchCase) {
    return LastIn(pattern, text, 1, static_cast<int64_t>(text.size()), matchCase);
}

inline int32_t SearchFrom(const std::string& pattern, const std::string& text, int32_t start,
                          bool matchCase) {
    if (start < 1)
        return 0;
    return FirstIn(pattern, text, start, static_cast<int64_t>(text.size()), matchCase);
}

// An occurrence that begins at limit must fit in the text, or nothing counts.
inline int32_t SearchBackFrom(const std::string& pattern, const std::string& text, int32_t limit,
                              bool matchCase) {
    if (limit < 1 || limit + static_cast<int64_t>(pattern.size()) - 1 > static_cast<int64_t>(text.size()))
        return 0;
    return LastIn(pattern, text, 1, limit, matchCase);
}

// Left to right, never overlapping: the occurrences for which counts(index)
// holds are replaced.
template <class TCounts>
int32_t ReplaceAllWhere(std::string& target, const std::string& pattern, const std::string& replacement,
                        bool matchCase, TCounts counts) {
    if (pattern.empty())
        return 0;
    const std::string p = Compared(pattern, matchCase);
    const std::string t = Compared(target, matchCase);
    std::string result;
    int32_t count = 0;
    for (size_t i = 0; i < target.size();) {
        if (i + p.size() <= t.size() && MatchesAt(p, t, static_cast<int64_t>(i)) && counts(i)) {
            result += replacement;
            i += pattern.size();
            ++count;
        } else {
            result += target[i++];
        }
    }
    if (count > 0)
        target = result;
    return count;
}

inline int32_t ReplaceAll(std::string& target, const std::string& pattern, const std::string& replacement,
                          bool matchCase) {
    return ReplaceAllWhere(target, pattern, replacement, matchCase, [](size_t) { return true; });
}

// Pairs the bytes from the start of the string: a lead byte followed by an
// acceptable second byte is one character, every other byte stands alone.
inline uint8_t ByteKind(const std::string& s, int32_t pos) {
    if (pos < 1 || pos > static_cast<int64_t>(s.size()) || s[static_cast<size_t>(pos) - 1] == '\0')
        return SingleByte;
    const auto byte = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    for (size_t i = 0; i < s.size();) {
        const bool pair = i + 1 < s.size() && LeadBytes.test(byte(i)) && TrailByteSet.test(byte(i + 1));
        const size_t length = pair ? 2 : 1;
        if (static_cast<size_t>(pos) - 1 < i + length)
            return !pair ? SingleByte : static_cast<size_t>(pos) - 1 == i ? LeadByte : TrailByte;
        i += length;
    }
    return SingleByte;
}

// For every index from 0 to s.size(), whether a character begins there, by
// walking s from its start with the rule's character lengths.
template <class TRule> std::vector<bool> CharacterStarts(const std::string& s, const TRule& rule) {
    std::vector<bool> starts(s.size() + 1, false);
    size_t i = 0;
    for (; i < s.size(); i += rule.LengthAt(s, i))
        starts[i] = true;
    // Where the walk ends: the end of s, unless a character ran past it.
    starts.at(i) = true;
    return starts;
}

// ReplaceAll, but an occurrence that begins on the second byte of a
// double-byte character is none: what the search driver's replace-all does.
inline int32_t ReplaceAllAtCharacterStarts(std::string& target, const std::string& pattern,
                                           const std::string& replacement, bool matchCase) {
    // target changes only after the last occurrence was counted.
    return ReplaceAllWhere(target, pattern, replacement, matchCase, [&target](size_t i) {
        return ByteKind(target, static_cast<int32_t>(i) + 1) != TrailByte;
    });
}

// What decoding and encoding again must give: the bytes themselves, except
// that each two-byte code becomes what that code alone encodes to (its
// preferred code, for the few codes that code page 932 defines twice).
inline std::string Cp932RoundTrip(const std::string& bytes) {
    const TLeadByteSet leadBytes = Cp932LeadBytes();
    std::string expected;
    for (size_t i = 0; i < bytes.size();) {
        if (i + 1 < bytes.size() && leadBytes.test(static_cast<unsigned char>(bytes[i]))) {
            const std::u16string pair = Cp932ToUtf16(bytes.substr(i, 2));
            if (pair.size() == 1) {
                expected += Utf16ToCp932(pair);
                i += 2;
                continue;
            }
        }
        expected += bytes[i++];
    }
    return expected;
}

} // namespace naive

} // namespace sd

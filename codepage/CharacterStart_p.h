// Where characters begin in a byte string of the system's code page. No Qt.
// Internal and header only: the code page services, the routines, the
// driver and the platform live in different libraries, and each builds
// these inline templates without exporting them.
//
// The characters of a string are what a walk from its first byte reads, one
// character at a time. A rule says how long the character at an index is,
// and where near an index a walk may start again without reading from the
// start of the string:
//
//   struct TSomeRule {
//       // Bytes of the character that begins at i (i < bytes.size()): at
//       // least 1, and none past the end.
//       size_t LengthAt(std::string_view bytes, size_t i) const;
//       // A character start in [known, i], where known is one and
//       // i <= bytes.size(): the nearest to i that the rule can tell by
//       // reading back from i, and no further back than known.
//       size_t RestartAtOrBefore(std::string_view bytes, size_t i, size_t known) const;
//   };
//
// Code pages of one- or two-byte characters differ only in which bytes begin
// a pair: TPairRule takes that as its parameter.
#pragma once

#include "codepage/CodePage.h"

#include <concepts>
#include <cstddef>
#include <string_view>
#include <utility>

namespace sd {

template <class TRule>
concept CharacterRule = requires(const TRule& rule, std::string_view bytes, size_t i) {
    { rule.LengthAt(bytes, i) } -> std::same_as<size_t>;
    { rule.RestartAtOrBefore(bytes, i, i) } -> std::same_as<size_t>;
};

// The character starts of a text, walked once from its beginning: the
// indexes asked about must not decrease, and each question reads only the
// bytes between the last one and the new index that the rule needs.
template <CharacterRule TRule> class TCharacterStarts {
public:
    explicit TCharacterStarts(std::string_view bytes, TRule rule = TRule())
        : FBytes(bytes), FRule(std::move(rule)) {}

    // Whether a character begins at the 0-based index (at most the text's
    // size, where the last character ends).
    bool IsStart(size_t index) {
        if (FNext < index)
            FNext = FRule.RestartAtOrBefore(FBytes, index, FNext);
        while (FNext < index)
            FNext += FRule.LengthAt(FBytes, FNext);
        return FNext == index;
    }

private:
    std::string_view FBytes;
    TRule FRule;
    size_t FNext = 0; // the first character start not yet passed
};

template <CharacterRule TRule>
bool IsCharacterStart(std::string_view bytes, size_t index, const TRule& rule) {
    return TCharacterStarts<TRule>(bytes, rule).IsStart(index);
}

// Characters of one or two bytes: a byte for which pairBegins(bytes, i)
// holds (i < bytes.size()) takes the next byte with it, every other byte is
// a character of its own. So a byte that begins no pair ends a character,
// and a walk may start again right after it: only the run of pair-beginning
// bytes before an index is read back.
template <class TPairBegins> class TPairRule {
public:
    explicit TPairRule(TPairBegins pairBegins = TPairBegins()) : FPairBegins(std::move(pairBegins)) {}

    bool PairBegins(std::string_view bytes, size_t i) const { return FPairBegins(bytes, i); }

    size_t LengthAt(std::string_view bytes, size_t i) const {
        return i + 1 < bytes.size() && FPairBegins(bytes, i) ? 2 : 1;
    }

    size_t RestartAtOrBefore(std::string_view bytes, size_t i, size_t known) const {
        while (i > known && FPairBegins(bytes, i - 1))
            --i;
        return i;
    }

private:
    TPairBegins FPairBegins;
};

// UTF-8: a byte that begins a well-formed sequence of two to four bytes
// (Unicode's table of well-formed byte sequences: no overlong form, no
// surrogate, nothing past U+10FFFF) takes its continuation bytes with it;
// every other byte (ASCII, a stray continuation byte, a byte that begins no
// well-formed sequence, a sequence cut short) is a character of its own. A
// continuation byte belongs to a sequence only if its first byte lies at
// most three bytes back, so a walk may start again at the nearest byte that
// is no continuation byte within those three, or at the index itself.
class TUtf8Rule {
public:
    static constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

    // Bytes of the well-formed sequence that begins at i: 1 where none does.
    static size_t SequenceLength(std::string_view bytes, size_t i) {
        const auto at = [&bytes](size_t k) { return static_cast<unsigned char>(bytes[k]); };
        const unsigned char first = at(i);
        size_t length;
        // The range of the second byte, which is narrower after some first bytes.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (first >= 0xC2 && first <= 0xDF) {
            length = 2;
        } else if (first >= 0xE0 && first <= 0xEF) {
            length = 3;
            low = first == 0xE0 ? 0xA0 : 0x80;
            high = first == 0xED ? 0x9F : 0xBF;
        } else if (first >= 0xF0 && first <= 0xF4) {
            length = 4;
            low = first == 0xF0 ? 0x90 : 0x80;
            high = first == 0xF4 ? 0x8F : 0xBF;
        } else {
            return 1;
        }
        if (bytes.size() - i < length || at(i + 1) < low || at(i + 1) > high)
            return 1;
        for (size_t k = 2; k < length; ++k)
            if (!IsContinuation(at(i + k)))
                return 1;
        return length;
    }

    size_t LengthAt(std::string_view bytes, size_t i) const { return SequenceLength(bytes, i); }

    size_t RestartAtOrBefore(std::string_view bytes, size_t i, size_t known) const {
        constexpr size_t LongestReach = 3;
        for (size_t k = 1; k <= LongestReach && k <= i - known; ++k)
            if (!IsContinuation(static_cast<unsigned char>(bytes[i - k])))
                return i - k;
        // Only continuation bytes back to a known start or for three bytes:
        // no sequence from before reaches the index, which begins one.
        return i;
    }
};

// The characters of the system's code page: in UTF-8 its well-formed
// sequences (TUtf8Rule), in code page 932 pairs as TPairBegins tells them.
// The code page is read once, when the rule is made.
template <class TPairBegins> class TCodePageRule {
public:
    explicit TCodePageRule(TPairBegins pairBegins = TPairBegins())
        : FUtf8(SystemCodePage() == TCodePage::Utf8), FPairs(std::move(pairBegins)) {}

    size_t LengthAt(std::string_view bytes, size_t i) const {
        return FUtf8 ? TUtf8Rule::SequenceLength(bytes, i) : FPairs.LengthAt(bytes, i);
    }

    size_t RestartAtOrBefore(std::string_view bytes, size_t i, size_t known) const {
        return FUtf8 ? TUtf8Rule().RestartAtOrBefore(bytes, i, known) : FPairs.RestartAtOrBefore(bytes, i, known);
    }

    // Whether the character that begins at i is one of several bytes as
    // the byte kinds count it: a well-formed sequence in UTF-8; a byte that
    // begins a pair in code page 932, also the last byte of the string.
    bool BeginsMultiByte(std::string_view bytes, size_t i) const {
        return FUtf8 ? TUtf8Rule::SequenceLength(bytes, i) > 1 : FPairs.PairBegins(bytes, i);
    }

private:
    bool FUtf8;
    TPairRule<TPairBegins> FPairs;
};

// The platform's own pairing, that of ByteType: a lead byte begins a pair
// whatever follows it.
struct TLeadBytePairs {
    bool operator()(std::string_view bytes, size_t i) const {
        return IsLeadByte(static_cast<unsigned char>(bytes[i]));
    }
};
using TByteTypeRule = TCodePageRule<TLeadBytePairs>;

} // namespace sd

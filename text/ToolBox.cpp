#include "text/ToolBox.h"

#include "codepage/CaseFolding_p.h"
#include "codepage/CharacterStart_p.h"
#include "codepage/CodePage.h"
#include "codepage/Utf8_p.h"
#include "text/ToolBox_p.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sd {

// Both searches compare from one end of the pattern and skip by the byte that
// ended the comparison, in the manner of Boyer-Moore-Horspool, but find each
// skip by scanning the pattern instead of building a table: nothing is
// allocated besides the folded pattern when case is ignored.
//
// Ignoring case, the comparison reads the text folded as CaseFolded folds it,
// byte by byte where it stands: in code page 932 a byte alone tells its
// folding, in UTF-8 the character around it does. That character is the one
// of the caller's whole text, also where a positioned search looks at a
// piece of it, so that a byte compares the same whichever routine reads it.
// Finding each byte's character costs; so a UTF-8 pattern of whole
// characters that folding touches is searched by keys, a byte-by-byte
// table (KeysFor) under which the text's occurrences have the pattern's
// keys, and each place where the keys agree is confirmed by the folded
// reading: an accented word is searched as fast as an ASCII one.
//
// That skipping is quadratic at worst: a periodic pattern (b a…a forwards,
// a…a b backwards, in a text of a) compares nearly the whole pattern at every
// window and moves on by one. So each call counts the bytes it compares and,
// past an allowance proportional to the text and pattern, finishes with
// Knuth-Morris-Pratt from the window it stands at: before that window
// (forwards) or after it (backwards) nothing occurs, so the first or last
// occurrence is the same. The table that needs is built only then.
//
// Positions are int64_t inside, so that arithmetic near INT32_MAX cannot
// overflow; texts are expected to stay below 2 GiB, as int32_t positions
// imply.

namespace {

std::atomic<int64_t> ComparisonsPerByte{searchinternals::DefaultComparisonsPerByte};
std::atomic<uint64_t> LinearFinishes{0};

using TByte = unsigned char;

// How the comparison reads the text: t[i] with case matched is the byte
// itself (a plain pointer); ignoring case, one of these.

using TByteFolds = std::array<TByte, 256>;

// Each byte by itself folded through a table. Measured over whole searches
// of code page 932 text against UpCase's comparisons: for one byte 1.6 to
// 1.9 times as fast, for two 0.85 to 1.6, for longer patterns within a
// tenth either way.
template <const TByteFolds& Folds> struct TBytewiseFolded {
    const TByte* T;
    TByte operator[](int64_t i) const { return Folds[T[i]]; }
};

// Code page 932: 'a'..'z' as 'A'..'Z', wherever they stand.
constexpr TByteFolds UpperCases = [] {
    TByteFolds upper{};
    for (unsigned b = 0; b < 256; ++b)
        upper[b] = static_cast<TByte>(UpCase(static_cast<char>(b)));
    return upper;
}();

constexpr TByte Utf8LeadOf(char32_t c) {
    return static_cast<TByte>(c < 0x800 ? 0xC0 | c >> 6 : c < 0x10000 ? 0xE0 | c >> 12 : 0xF0 | c >> 18);
}

// The first bytes of the characters above ASCII that folding changes or
// yields: the bytes of any other character stay as they are, which spares
// most of a Japanese text the look-up.
constexpr std::array<bool, 256> FoldingLeads = [] {
    std::array<bool, 256> leads{};
    for (const casefolding::TFoldPair& pair : casefolding::FoldPairs) {
        if (pair.Character >= 0x80) {
            leads[Utf8LeadOf(pair.Character)] = true;
            leads[Utf8LeadOf(pair.Folded)] = true;
        }
    }
    return leads;
}();

// UTF-8, each byte folded as a character of its own would be: an ASCII
// capital as its small letter, every other byte as it is. So the text reads
// for a pattern of whole characters none of which begins with a folding lead
// (see FoldsBytewise).
constexpr TByteFolds OwnFolds = [] {
    TByteFolds folds{};
    for (unsigned b = 0; b < 256; ++b)
        folds[b] = static_cast<TByte>(b);
    for (const casefolding::TFoldPair& pair : casefolding::FoldPairs)
        if (pair.Character < 0x80)
            folds[pair.Character] = static_cast<TByte>(pair.Folded);
    return folds;
}();

// The byte at at as it stands in the folded form of the character that
// begins at first, whose first byte is a folding lead; end ends the text.
TByte FoldedUtf8Byte(const TByte* at, const TByte* first, const TByte* end) {
    const std::string_view bytes(reinterpret_cast<const char*>(first), static_cast<size_t>(end - first));
    const size_t length = TUtf8Rule::SequenceLength(bytes, 0);
    // A byte that forms no character stays, as does one that the sequence
    // before it does not reach.
    if (length == 1 || first + length <= at)
        return *at;
    const char32_t c = utf8::CodePointAt(bytes, 0, length);
    const char32_t folded = casefolding::Folded(c);
    if (folded == c)
        return *at;
    std::string form;
    utf8::AppendCodePoint(form, folded);
    return static_cast<TByte>(form[static_cast<size_t>(at - first)]);
}

// UTF-8: each byte as it stands in its character's simple case folding, the
// character being the one of the whole text [Begin, End) that T points into.
struct TFoldedUtf8Bytes {
    const TByte* T;
    const TByte* Begin;
    const TByte* End;

    TByte operator[](int64_t i) const {
        const TByte* at = T + i;
        // A character begins at the nearest byte that is no continuation
        // byte, at most three bytes back. Found without a branch from the
        // four bytes that end at at, since in Japanese text the kinds of
        // byte alternate too irregularly for a branch to guess them.
        if (at - Begin < 3) [[unlikely]]
            return NearTheStart(at);
        const uint32_t four =
            uint32_t{at[-3]} | uint32_t{at[-2]} << 8 | uint32_t{at[-1]} << 16 | uint32_t{at[0]} << 24;
        // A byte of this is zero where a continuation byte stands.
        const uint32_t starts = (four & 0xC0C0C0C0u) ^ 0x80808080u;
        if (starts == 0) [[unlikely]]
            return *at;
        const int back = std::countl_zero(starts) / 8;
        // Most characters begin with a byte that no folding character does.
        if (!FoldingLeads[at[-back]]) [[likely]]
            return OwnFolds[*at];
        return FoldedUtf8Byte(at, at - back, End);
    }

private:
    TByte NearTheStart(const TByte* at) const {
        const TByte* first = at;
        while (TUtf8Rule::IsContinuation(*first)) {
            if (first == Begin)
                return *at;
            --first;
        }
        return FoldingLeads[*first] ? FoldedUtf8Byte(at, first, End) : OwnFolds[*at];
    }
};

// Up to this pattern length a search scans the pattern with a plain loop:
// where the SSE2 comparison is at hand only for one byte, elsewhere up to
// 8, beyond which a call wins.
#if defined(__SSE2__)
constexpr int64_t LongestLoopScan = 1;
#else
constexpr int64_t LongestLoopScan = 8;
#endif

// Three ways to scan the pattern for a byte, with the same answers: a plain
// loop for a pattern of one byte; up to 64 bytes, comparing 16 bytes
// of the pattern at once with SSE2, in a copy that the comparison may read
// whole; beyond, a call of memrchr or memchr. Measured over whole searches
// of a long code page 932 text, both ways, with case matched or ignored,
// the comparison makes a search 1.1 to 2 times as fast as the call does,
// and faster than the loop from 2 bytes on. Which scan a search uses is
// decided once, from the pattern's length, so that each search loop carries
// only its own.

struct TLoopScan {
    explicit TLoopScan(const TByte* p, int64_t) : FP(p) {}
    // Index of the last b in p[0, count), or -1.
    int64_t LastIndexOf(int64_t count, TByte b) const {
        int64_t j = count - 1;
        while (j >= 0 && FP[j] != b)
            --j;
        return j;
    }
    // Index of the first b in p[from, from + count), counted from from, or -1.
    int64_t FirstIndexOf(int64_t from, int64_t count, TByte b) const {
        for (int64_t j = 0; j < count; ++j)
            if (FP[from + j] == b)
                return j;
        return -1;
    }

private:
    const TByte* FP;
};

struct TCallScan {
    explicit TCallScan(const TByte* p, int64_t) : FP(p) {}
    int64_t LastIndexOf(int64_t count, TByte b) const {
        const void* hit = memrchr(FP, b, static_cast<size_t>(count));
        // Most text bytes are not in the pattern: a miss stays on the
        // straight path of the search loop (both scans).
        if (hit == nullptr) [[likely]]
            return -1;
        return static_cast<const TByte*>(hit) - FP;
    }
    int64_t FirstIndexOf(int64_t from, int64_t count, TByte b) const {
        const void* hit = memchr(FP + from, b, static_cast<size_t>(count));
        if (hit == nullptr) [[likely]]
            return -1;
        return static_cast<const TByte*>(hit) - (FP + from);
    }

private:
    const TByte* FP;
};

#if defined(__SSE2__)
class TVectorScan {
public:
    static constexpr int64_t Longest = 64;

    TVectorScan(const TByte* p, int64_t m) { std::memcpy(FBytes, p, static_cast<size_t>(m)); }

    int64_t LastIndexOf(int64_t count, TByte b) const {
        const __m128i needle = _mm_set1_epi8(static_cast<char>(b));
        for (int64_t chunk = (count - 1) / 16; chunk >= 0; --chunk) {
            const uint32_t hits = Matches(chunk, needle) & Below(count - chunk * 16);
            if (hits != 0)
                return chunk * 16 + 31 - __builtin_clz(hits);
        }
        return -1;
    }

    int64_t FirstIndexOf(int64_t from, int64_t count, TByte b) const {
        const __m128i needle = _mm_set1_epi8(static_cast<char>(b));
        const int64_t end = from + count;
        for (int64_t chunk = from / 16; chunk * 16 < end; ++chunk) {
            const uint32_t hits =
                Matches(chunk, needle) & Below(end - chunk * 16) & ~Below(from - chunk * 16);
            if (hits != 0)
                return chunk * 16 + __builtin_ctz(hits) - from;
        }
        return -1;
    }

private:
    // Bit k set where byte k of the chunk is the needle.
    uint32_t Matches(int64_t chunk, __m128i needle) const {
        const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(FBytes + chunk * 16));
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, needle)));
    }
    // The bits of a chunk's first k bytes (k clamped to 0..16).
    static uint32_t Below(int64_t k) { return k >= 16 ? 0xFFFFu : k <= 0 ? 0u : (1u << k) - 1; }

    alignas(16) TByte FBytes[Longest] = {};
};
#endif

// The pattern as the comparison sees it: folded once when case is ignored,
// the caller's bytes otherwise.
class TSearchPattern {
public:
    TSearchPattern(const std::string& pattern, bool matchCase)
        : FFolded(matchCase ? std::string() : CaseFolded(pattern)), FBytes(matchCase ? pattern : FFolded) {}
    TSearchPattern(const TSearchPattern&) = delete;
    TSearchPattern& operator=(const TSearchPattern&) = delete;

    std::string_view Bytes() const { return FBytes; }
    const TByte* Data() const { return reinterpret_cast<const TByte*>(FBytes.data()); }
    int64_t Size() const { return static_cast<int64_t>(FBytes.size()); }

private:
    std::string FFolded;
    std::string_view FBytes;
};

// Where comparing and skipping stopped: with the answer, or with the
// allowance spent at a candidate start beyond which (forwards) or before
// which (backwards) the answer must lie.
struct TStop {
    int64_t Index; // the answer (0-based start or -1) when Done, else the candidate start
    bool Done;
};

// 0-based start of the first occurrence of p[0, m) in t[0, n), or -1. The
// pattern's last byte is aligned first and the rest compared leftwards.
// Each comparison that reaches beyond the last byte is charged to allowance
// when Counted; the skips without one are paid for by the distance they move.
template <class Bytes, class Scan, bool Counted>
TStop SearchForward(const TByte* p, int64_t m, Bytes t, int64_t n, int64_t& allowance) {
    const Scan scan(p, m);
    // Counted in a local: the caller's, reachable through the text's bytes
    // as far as the compiler knows, would be stored at every step.
    int64_t left = allowance;
    const TByte last = p[m - 1];
    int64_t e = m - 1; // text index under the pattern's last byte
    while (e < n) {
        const TByte b = t[e];
        if (b != last) {
            // Align the rightmost b of p[0, m - 1) under e, or move past it.
            e += m - 1 - scan.LastIndexOf(m - 1, b);
            continue;
        }
        int64_t i = e - 1;
        int64_t j = m - 2;
        while (j >= 0 && t[i] == p[j]) {
            --i;
            --j;
        }
        if (j < 0) {
            allowance = left;
            return {e - m + 1, true};
        }
        if constexpr (Counted) {
            left -= e - i + 1;
            if (left < 0) [[unlikely]] {
                allowance = left;
                return {e - m + 1, false};
            }
        }
        // Align the rightmost occurrence in the whole pattern of the byte
        // that broke the comparison under i, but always move on.
        const int64_t next = i + (m - 1 - scan.LastIndexOf(m, t[i]));
        e = next > e ? next : e + 1;
    }
    allowance = left;
    return {-1, true};
}

// 0-based start of the last occurrence of p[0, m) in t[0, n), or -1: the
// mirror image of SearchForward.
template <class Bytes, class Scan, bool Counted>
TStop SearchBackward(const TByte* p, int64_t m, Bytes t, int64_t n, int64_t& allowance) {
    const Scan scan(p, m);
    int64_t left = allowance;
    const TByte first = p[0];
    int64_t s = n - m; // candidate start
    while (s >= 0) {
        const TByte b = t[s];
        if (b != first) {
            // Align the leftmost b of p[1, m) over s, or move past it.
            const int64_t hit = scan.FirstIndexOf(1, m - 1, b);
            s -= hit >= 0 ? hit + 1 : m;
            continue;
        }
        int64_t i = s + 1;
        int64_t j = 1;
        while (j < m && t[i] == p[j]) {
            ++i;
            ++j;
        }
        if (j == m) {
            allowance = left;
            return {s, true};
        }
        if constexpr (Counted) {
            left -= i - s + 1;
            if (left < 0) [[unlikely]] {
                allowance = left;
                return {s, false};
            }
        }
        const int64_t hit = scan.FirstIndexOf(0, m, t[i]);
        const int64_t next = i - (hit >= 0 ? hit : m);
        s = next < s ? next : s - 1;
    }
    allowance = left;
    return {-1, true};
}

template <class Bytes, class Scan, bool Counted>
TStop Search(const TByte* p, int64_t m, Bytes t, int64_t n, bool forward, int64_t& allowance) {
    return forward ? SearchForward<Bytes, Scan, Counted>(p, m, t, n, allowance)
                   : SearchBackward<Bytes, Scan, Counted>(p, m, t, n, allowance);
}

template <class Bytes, bool Counted>
TStop Search(const TByte* p, int64_t m, Bytes t, int64_t n, bool forward, int64_t& allowance) {
    if (m <= LongestLoopScan)
        return Search<Bytes, TLoopScan, Counted>(p, m, t, n, forward, allowance);
#if defined(__SSE2__)
    if (m <= TVectorScan::Longest)
        return Search<Bytes, TVectorScan, Counted>(p, m, t, n, forward, allowance);
#endif
    return Search<Bytes, TCallScan, Counted>(p, m, t, n, forward, allowance);
}

template <class Bytes>
TStop Search(const TByte* p, int64_t m, Bytes t, int64_t n, bool forward, int64_t& allowance, bool counted) {
    return counted ? Search<Bytes, true>(p, m, t, n, forward, allowance)
                   : Search<Bytes, false>(p, m, t, n, forward, allowance);
}

// borders[j]: the length of the longest proper prefix of p[0, j] that is
// also its suffix.
std::vector<int64_t> Borders(const TByte* p, int64_t m) {
    std::vector<int64_t> borders(static_cast<size_t>(m), 0);
    int64_t k = 0;
    for (int64_t j = 1; j < m; ++j) {
        while (k > 0 && p[j] != p[k])
            k = borders[static_cast<size_t>(k - 1)];
        if (p[j] == p[k])
            ++k;
        borders[static_cast<size_t>(j)] = k;
    }
    return borders;
}

// Knuth-Morris-Pratt, at most 2n comparisons: the 0-based start of the first
// occurrence of p[0, m) in t[0, n) that begins at or after from, or -1.
template <class Bytes>
int64_t LinearForward(const TByte* p, int64_t m, const int64_t* borders, Bytes t, int64_t n, int64_t from) {
    int64_t k = 0; // bytes of p matched, ending before i
    for (int64_t i = from; i < n; ++i) {
        const TByte b = t[i];
        while (k > 0 && p[k] != b)
            k = borders[k - 1];
        if (p[k] == b && ++k == m)
            return i - m + 1;
    }
    return -1;
}

// The mirror image over the reversed pattern, reading the text from
// from + m - 1 (at most n - 1) down: the 0-based start of the last occurrence
// that begins at or before from, or -1.
template <class Bytes>
int64_t LinearBackward(const TByte* reversed, int64_t m, const int64_t* borders, Bytes t, int64_t from) {
    int64_t k = 0; // bytes of the pattern's end matched, starting after i
    for (int64_t i = from + m - 1; i >= 0; --i) {
        const TByte b = t[i];
        while (k > 0 && reversed[k] != b)
            k = borders[k - 1];
        if (reversed[k] == b && ++k == m)
            return i;
    }
    return -1;
}

// Whether a folded UTF-8 pattern is whole characters, each ASCII or
// beginning with a byte that no character that folding changes or yields
// begins with. Such a pattern occurs in the folded text exactly where it
// occurs in the text with each byte folded on its own: its first byte
// begins a character and its characters are whole, so an occurrence in
// either covers whole characters of the text, and these fold to the
// pattern's only if they are its own (or, in ASCII, their other case).
bool FoldsBytewise(std::string_view pattern) {
    for (size_t i = 0; i < pattern.size();) {
        const size_t length = TUtf8Rule::SequenceLength(pattern, i);
        const auto first = static_cast<TByte>(pattern[i]);
        if (first >= 0x80 && (length == 1 || FoldingLeads[first]))
            return false;
        i += length;
    }
    return true;
}

// Whether a folded UTF-8 pattern is whole characters: no byte of it forms
// no character.
bool IsWholeCharacters(std::string_view pattern) {
    for (size_t i = 0; i < pattern.size();) {
        const size_t length = TUtf8Rule::SequenceLength(pattern, i);
        if (length == 1 && static_cast<TByte>(pattern[i]) >= 0x80)
            return false;
        i += length;
    }
    return true;
}

// A key for each byte such that, for a folded pattern of whole characters,
// every character that folds as one of the pattern's does has, byte for
// byte, the keys of that character: the bytes at the same place in such
// characters share a key (joined as in union-find), every other byte is its
// own. Where the text folds to the pattern its keys are then the pattern's;
// where the keys agree the text may still fold otherwise (Ѐ, D0 80, has the
// keys of р, D1 80, when the pattern holds р), which the folded reading
// decides.
TByteFolds KeysFor(std::string_view pattern) {
    TByteFolds keys{};
    for (unsigned b = 0; b < 256; ++b)
        keys[b] = static_cast<TByte>(b);
    const auto root = [&keys](TByte b) {
        while (keys[b] != b)
            b = keys[b] = keys[keys[b]];
        return b;
    };
    for (size_t i = 0; i < pattern.size();) {
        const size_t length = TUtf8Rule::SequenceLength(pattern, i);
        casefolding::ForEachEquivalent(utf8::CodePointAt(pattern, i, length), [&](char32_t equivalent) {
            std::string form;
            utf8::AppendCodePoint(form, equivalent);
            if (form.size() != length)
                return;
            for (size_t k = 0; k < length; ++k) {
                const TByte a = root(static_cast<TByte>(pattern[i + k]));
                const TByte b = root(static_cast<TByte>(form[k]));
                keys[std::max(a, b)] = std::min(a, b);
            }
        });
        i += length;
    }
    for (unsigned b = 0; b < 256; ++b)
        keys[b] = root(static_cast<TByte>(b));
    return keys;
}

// Each text byte as its key (KeysFor).
struct TKeyedBytes {
    const TByte* T;
    const TByte* Keys;
    TByte operator[](int64_t i) const { return Keys[T[i]]; }
};

// How the text is read: as it is, or folded in one of these ways, or as
// keys whose every match the folded reading then confirms.
enum class TReading : uint8_t { Exact, UpperCased, OwnFolded, Keyed, Utf8Folded };

// A call that finds this many places where the keys agree and the folded
// text does not goes on with the folded reading alone, which finds no such
// place: a text built to agree with the keys everywhere costs no more than
// that many extra windows.
constexpr int UnconfirmedKeyMatches = 16;

// Finds the pattern in one call's text, or in successive parts of it (replace
// all), within one allowance of comparisons for the whole call. text is the
// caller's whole text: every part searched lies in it, and ignoring case in
// UTF-8 a byte at a part's edge folds as the character it belongs to there.
class TFinder {
public:
    TFinder(const std::string& pattern, bool matchCase, std::string_view text, size_t callTextSize)
        : FPattern(pattern, matchCase), FReading(ReadingFor(matchCase, FPattern)),
          FBegin(reinterpret_cast<const TByte*>(text.data())), FEnd(FBegin + text.size()) {
        if (FReading == TReading::Keyed) {
            FKeys = KeysFor(FPattern.Bytes());
            FKeyed.resize(static_cast<size_t>(FPattern.Size()));
            for (size_t j = 0; j < FKeyed.size(); ++j)
                FKeyed[j] = FKeys[FPattern.Data()[j]];
        }
        const int64_t perByte = ComparisonsPerByte.load(std::memory_order_relaxed);
        // Each window compares at most m bytes, and the windows of all the
        // call's searches begin at different places: a pattern no longer
        // than the allowance per byte can never spend it, and goes uncounted,
        // as the short patterns, which compare most often, should.
        FCounted = FPattern.Size() > perByte;
        const int64_t bytes = static_cast<int64_t>(callTextSize) + FPattern.Size();
        FAllowance = perByte > std::numeric_limits<int64_t>::max() / (bytes + 1)
                         ? std::numeric_limits<int64_t>::max()
                         : perByte * bytes;
    }

    // 0-based start of the first (forward) or last occurrence in part, a
    // piece of the text, or -1.
    int64_t Find(std::string_view part, bool forward) {
        if (FReading != TReading::Keyed)
            return FindIn(part, forward);
        const size_t m = FPattern.Bytes().size();
        size_t offset = 0;
        for (;;) {
            const int64_t hit = FindIn(part, forward);
            if (hit < 0 || Confirmed(reinterpret_cast<const TByte*>(part.data()) + hit))
                return hit < 0 ? hit : static_cast<int64_t>(offset) + hit;
            if (++FUnconfirmed == UnconfirmedKeyMatches) {
                UseFoldedReading();
                const int64_t folded = FindIn(part, forward);
                return folded < 0 ? folded : static_cast<int64_t>(offset) + folded;
            }
            // Look again after the place (forwards) or before it.
            if (forward) {
                offset += static_cast<size_t>(hit) + 1;
                part.remove_prefix(static_cast<size_t>(hit) + 1);
            } else {
                part = part.substr(0, static_cast<size_t>(hit) + m - 1);
            }
        }
    }

private:
    // Whether the folded text at at is the folded pattern.
    bool Confirmed(const TByte* at) const {
        const TFoldedUtf8Bytes folded{at, FBegin, FEnd};
        for (int64_t j = 0; j < FPattern.Size(); ++j)
            if (folded[j] != FPattern.Data()[j])
                return false;
        return true;
    }

    void UseFoldedReading() {
        FReading = TReading::Utf8Folded;
        FForwardBorders.clear();
        FBackwardBorders.clear();
    }

    // The pattern as the reading compares it.
    const TByte* Searched() const {
        return FReading == TReading::Keyed ? FKeyed.data() : FPattern.Data();
    }

    int64_t FindIn(std::string_view part, bool forward) {
        const int64_t m = FPattern.Size();
        const int64_t n = static_cast<int64_t>(part.size());
        if (m == 0 || n == 0 || m > n)
            return -1;
        const auto* t = reinterpret_cast<const TByte*>(part.data());
        // A one-byte exact pattern compares each text byte in turn and always
        // skips by one: exactly what memchr and memrchr do, only faster.
        if (m == 1 && FReading == TReading::Exact)
            return forward ? TCallScan(t, n).FirstIndexOf(0, n, FPattern.Data()[0])
                           : TCallScan(t, n).LastIndexOf(n, FPattern.Data()[0]);
        // Once spent, the allowance stays spent for the rest of the call.
        if (FAllowance < 0)
            return FindLinear(t, n, forward, forward ? 0 : n - m);
        const TStop stop = Reading(t, [&](auto bytes) {
            return Search(Searched(), m, bytes, n, forward, FAllowance, FCounted);
        });
        if (stop.Done)
            return stop.Index;
        LinearFinishes.fetch_add(1, std::memory_order_relaxed);
        return FindLinear(t, n, forward, stop.Index);
    }

    // Calls search with the text bytes from t on as the comparison reads them.
    template <class TSearch>
    std::invoke_result_t<TSearch, const TByte*> Reading(const TByte* t, TSearch search) const {
        switch (FReading) {
        case TReading::Exact:
            break;
        case TReading::UpperCased:
            return search(TBytewiseFolded<UpperCases>{t});
        case TReading::OwnFolded:
            return search(TBytewiseFolded<OwnFolds>{t});
        case TReading::Keyed:
            return search(TKeyedBytes{t, FKeys.data()});
        case TReading::Utf8Folded:
            return search(TFoldedUtf8Bytes{t, FBegin, FEnd});
        }
        return search(t);
    }

    static TReading ReadingFor(bool matchCase, const TSearchPattern& pattern) {
        if (matchCase)
            return TReading::Exact;
        if (SystemCodePage() != TCodePage::Utf8)
            return TReading::UpperCased;
        if (FoldsBytewise(pattern.Bytes()))
            return TReading::OwnFolded;
        return IsWholeCharacters(pattern.Bytes()) ? TReading::Keyed : TReading::Utf8Folded;
    }

    int64_t FindLinear(const TByte* t, int64_t n, bool forward, int64_t from) {
        const int64_t m = FPattern.Size();
        if (forward) {
            if (FForwardBorders.empty())
                FForwardBorders = Borders(Searched(), m);
            return Reading(t, [&](auto bytes) {
                return LinearForward(Searched(), m, FForwardBorders.data(), bytes, n, from);
            });
        }
        if (FBackwardBorders.empty()) {
            FReversed.assign(Searched(), Searched() + m);
            std::reverse(FReversed.begin(), FReversed.end());
            FBackwardBorders = Borders(FReversed.data(), m);
        }
        return Reading(t, [&](auto bytes) {
            return LinearBackward(FReversed.data(), m, FBackwardBorders.data(), bytes, from);
        });
    }

    const TSearchPattern FPattern;
    TReading FReading;
    const TByte* const FBegin;
    const TByte* const FEnd;
    // The keyed reading's table and the pattern's keys.
    TByteFolds FKeys{};
    std::vector<TByte> FKeyed;
    int FUnconfirmed = 0;
    int64_t FAllowance = 0;
    bool FCounted = true;
    std::vector<int64_t> FForwardBorders;
    std::vector<int64_t> FBackwardBorders;
    std::vector<TByte> FReversed;
};

int32_t ToPosition(int64_t index) {
    return static_cast<int32_t>(index + 1);
}

} // namespace

namespace searchinternals {

void SetComparisonsPerByte(int64_t comparisons) {
    ComparisonsPerByte.store(comparisons, std::memory_order_relaxed);
}

uint64_t LinearFinishCount() {
    return LinearFinishes.load(std::memory_order_relaxed);
}

} // namespace searchinternals

int32_t StrSearch(const std::string& pattern, const std::string& text, bool MatchCase) {
    if (pattern.empty() || text.empty() || pattern.size() > text.size())
        return 0;
    return ToPosition(TFinder(pattern, MatchCase, text, text.size()).Find(text, true));
}

int32_t StrSearchBack(const std::string& pattern, const std::string& text, bool MatchCase) {
    if (pattern.empty() || text.empty() || pattern.size() > text.size())
        return 0;
    return ToPosition(TFinder(pattern, MatchCase, text, text.size()).Find(text, false));
}

int32_t StrSearchFrom(const std::string& pattern, const std::string& text, int32_t start, bool MatchCase) {
    const int64_t m = static_cast<int64_t>(pattern.size());
    const int64_t n = static_cast<int64_t>(text.size());
    if (m == 0 || n == 0 || start < 1 || start + m - 1 > n)
        return 0;
    // The tail from start on, searched in place.
    const std::string_view tail = std::string_view(text).substr(static_cast<size_t>(start - 1));
    const int64_t hit = TFinder(pattern, MatchCase, text, tail.size()).Find(tail, true);
    return hit < 0 ? 0 : static_cast<int32_t>(hit + start);
}

int32_t StrSearchBackFrom(const std::string& pattern, const std::string& text, int32_t limit,
                          bool MatchCase) {
    const int64_t m = static_cast<int64_t>(pattern.size());
    const int64_t n = static_cast<int64_t>(text.size());
    if (m == 0 || n == 0 || limit < 1 || limit + m - 1 > n)
        return 0;
    // The head up to the last byte of an occurrence that begins at limit.
    const std::string_view head = std::string_view(text).substr(0, static_cast<size_t>(limit + m - 1));
    return ToPosition(TFinder(pattern, MatchCase, text, head.size()).Find(head, false));
}

int32_t StrReplaceAll(std::string& target, const std::string& pattern, const std::string& replacement,
                      bool MatchCase) {
    if (target.empty() || pattern.empty())
        return 0;
    const std::string_view source(target);
    // One allowance for all the searches: each alone could stay within its
    // own and still, hit after hit, add up to n·m.
    TFinder finder(pattern, MatchCase, source, source.size());
    const size_t m = pattern.size();
    std::string result;
    int32_t count = 0;
    size_t from = 0; // 0-based index of the first byte not yet copied
    for (;;) {
        // The rest of the target as it was on entry; what was inserted is
        // never searched.
        const int64_t hit = finder.Find(source.substr(from), true);
        if (hit < 0)
            break;
        if (count == 0)
            result.reserve(source.size());
        result.append(source.substr(from, static_cast<size_t>(hit)));
        result.append(replacement);
        from += static_cast<size_t>(hit) + m;
        ++count;
    }
    if (count > 0) {
        result.append(source.substr(from));
        target = std::move(result);
    }
    return count;
}

} // namespace sd

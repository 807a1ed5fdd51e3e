#include "text/ToolBox.h"

#include "codepage/CodePage.h"

#include <cstring>
#include <string_view>

namespace sd {

// Both searches compare from one end of the pattern and skip by the byte that
// ended the comparison, in the manner of Boyer-Moore-Horspool, but find each
// skip by scanning the pattern instead of building a table: nothing is
// allocated besides the upper-cased pattern when case is ignored.
//
// Positions are int64_t inside, so that arithmetic near INT32_MAX cannot
// overflow; texts are expected to stay below 2 GiB, as int32_t positions
// imply.

namespace {

using TByte = unsigned char;

// How text bytes are read, and up to which pattern length a search scans the
// pattern with a loop rather than a call of memrchr or memchr (see TLoopScan).
struct TExactBytes {
    static constexpr int64_t LongestLoopScan = 8;
    static TByte Read(TByte b) { return b; }
};

struct TFoldedBytes {
    static constexpr int64_t LongestLoopScan = 8;
    static TByte Read(TByte b) { return static_cast<TByte>(UpCase(static_cast<char>(b))); }
};

// Two ways to scan the pattern for a byte, with the same answers. Measured
// over whole searches of a long code page 932 text, both ways, with case
// matched or ignored: the loop wins for patterns of up to 8 bytes and the
// call from about 10 on (searching backwards with case ignored, the loop
// lost a fifth at 12 bytes). Which scan a search uses is decided once, from
// the pattern's length, so that each search loop carries only its own.

struct TLoopScan {
    // Index of the last b in p[0, count), or -1.
    static int64_t LastIndexOf(const TByte* p, int64_t count, TByte b) {
        int64_t j = count - 1;
        while (j >= 0 && p[j] != b)
            --j;
        return j;
    }
    // Index of the first b in p[0, count), or -1.
    static int64_t FirstIndexOf(const TByte* p, int64_t count, TByte b) {
        for (int64_t j = 0; j < count; ++j)
            if (p[j] == b)
                return j;
        return -1;
    }
};

struct TCallScan {
    static int64_t LastIndexOf(const TByte* p, int64_t count, TByte b) {
        const void* hit = memrchr(p, b, static_cast<size_t>(count));
        // Most text bytes are not in the pattern: a miss stays on the
        // straight path of the search loop (both scans).
        if (hit == nullptr) [[likely]]
            return -1;
        return static_cast<const TByte*>(hit) - p;
    }
    static int64_t FirstIndexOf(const TByte* p, int64_t count, TByte b) {
        const void* hit = memchr(p, b, static_cast<size_t>(count));
        if (hit == nullptr) [[likely]]
            return -1;
        return static_cast<const TByte*>(hit) - p;
    }
};

// The pattern as the comparison sees it: upper-cased once when case is
// ignored, the caller's bytes otherwise.
class TSearchPattern {
public:
    TSearchPattern(const std::string& pattern, bool matchCase)
        : FFolded(matchCase ? std::string() : UpperCase(pattern)), FBytes(matchCase ? pattern : FFolded) {}
    TSearchPattern(const TSearchPattern&) = delete;
    TSearchPattern& operator=(const TSearchPattern&) = delete;

    const TByte* Data() const { return reinterpret_cast<const TByte*>(FBytes.data()); }
    int64_t Size() const { return static_cast<int64_t>(FBytes.size()); }

private:
    std::string FFolded;
    std::string_view FBytes;
};

// 0-based start of the first occurrence of p[0, m) in t[0, n), or -1. The
// pattern's last byte is aligned first and the rest compared leftwards.
template <class Bytes, class Scan> int64_t SearchForward(const TByte* p, int64_t m, const TByte* t, int64_t n) {
    const TByte last = p[m - 1];
    int64_t e = m - 1; // text index under the pattern's last byte
    while (e < n) {
        const TByte b = Bytes::Read(t[e]);
        if (b != last) {
            // Align the rightmost b of p[0, m - 1) under e, or move past it.
            e += m - 1 - Scan::LastIndexOf(p, m - 1, b);
            continue;
        }
        int64_t i = e - 1;
        int64_t j = m - 2;
        while (j >= 0 && Bytes::Read(t[i]) == p[j]) {
            --i;
            --j;
        }
        if (j < 0)
            return e - m + 1;
        // Align the rightmost occurrence in the whole pattern of the byte
        // that broke the comparison under i, but always move on.
        const int64_t next = i + (m - 1 - Scan::LastIndexOf(p, m, Bytes::Read(t[i])));
        e = next > e ? next : e + 1;
    }
    return -1;
}

// 0-based start of the last occurrence of p[0, m) in t[0, n), or -1: the
// mirror image of SearchForward.
template <class Bytes, class Scan> int64_t SearchBackward(const TByte* p, int64_t m, const TByte* t, int64_t n) {
    const TByte first = p[0];
    int64_t s = n - m; // candidate start
    while (s >= 0) {
        const TByte b = Bytes::Read(t[s]);
        if (b != first) {
            // Align the leftmost b of p[1, m) over s, or move past it.
            const int64_t hit = Scan::FirstIndexOf(p + 1, m - 1, b);
            s -= hit >= 0 ? hit + 1 : m;
            continue;
        }
        int64_t i = s + 1;
        int64_t j = 1;
        while (j < m && Bytes::Read(t[i]) == p[j]) {
            ++i;
            ++j;
        }
        if (j == m)
            return s;
        const int64_t hit = Scan::FirstIndexOf(p, m, Bytes::Read(t[i]));
        const int64_t next = i - (hit >= 0 ? hit : m);
        s = next < s ? next : s - 1;
    }
    return -1;
}

template <class Bytes, class Scan>
int64_t Search(const TByte* p, int64_t m, const TByte* t, int64_t n, bool forward) {
    return forward ? SearchForward<Bytes, Scan>(p, m, t, n) : SearchBackward<Bytes, Scan>(p, m, t, n);
}

template <class Bytes> int64_t Search(const TByte* p, int64_t m, const TByte* t, int64_t n, bool forward) {
    return m <= Bytes::LongestLoopScan ? Search<Bytes, TLoopScan>(p, m, t, n, forward)
                                 : Search<Bytes, TCallScan>(p, m, t, n, forward);
}

// 0-based start of the first (forward) or last occurrence in text, or -1.
int64_t Find(const TSearchPattern& pattern, std::string_view text, bool matchCase, bool forward) {
    const int64_t m = pattern.Size();
    const int64_t n = static_cast<int64_t>(text.size());
    if (m == 0 || n == 0 || m > n)
        return -1;
    const auto* t = reinterpret_cast<const TByte*>(text.data());
    // A one-byte exact pattern compares each text byte in turn and always
    // skips by one: exactly what memchr and memrchr do, only faster.
    if (m == 1 && matchCase)
        return forward ? TCallScan::FirstIndexOf(t, n, pattern.Data()[0])
                       : TCallScan::LastIndexOf(t, n, pattern.Data()[0]);
    return matchCase ? Search<TExactBytes>(pattern.Data(), m, t, n, forward)
                     : Search<TFoldedBytes>(pattern.Data(), m, t, n, forward);
}

int32_t ToPosition(int64_t index) {
    return static_cast<int32_t>(index + 1);
}

} // namespace

int32_t StrSearch(const std::string& pattern, const std::string& text, bool MatchCase) {
    if (pattern.empty() || text.empty() || pattern.size() > text.size())
        return 0;
    return ToPosition(Find(TSearchPattern(pattern, MatchCase), text, MatchCase, true));
}

int32_t StrSearchBack(const std::string& pattern, const std::string& text, bool MatchCase) {
    if (pattern.empty() || text.empty() || pattern.size() > text.size())
        return 0;
    return ToPosition(Find(TSearchPattern(pattern, MatchCase), text, MatchCase, false));
}

int32_t StrSearchFrom(const std::string& pattern, const std::string& text, int32_t start, bool MatchCase) {
    const int64_t m = static_cast<int64_t>(pattern.size());
    const int64_t n = static_cast<int64_t>(text.size());
    if (m == 0 || n == 0 || start < 1 || start + m - 1 > n)
        return 0;
    // The tail from start on, searched in place.
    const std::string_view tail = std::string_view(text).substr(static_cast<size_t>(start - 1));
    const int64_t hit = Find(TSearchPattern(pattern, MatchCase), tail, MatchCase, true);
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
    return ToPosition(Find(TSearchPattern(pattern, MatchCase), head, MatchCase, false));
}

int32_t StrReplaceAll(std::string& target, const std::string& pattern, const std::string& replacement,
                      bool MatchCase) {
    if (target.empty() || pattern.empty())
        return 0;
    const TSearchPattern folded(pattern, MatchCase);
    const std::string_view source(target);
    const size_t m = pattern.size();
    std::string result;
    int32_t count = 0;
    size_t from = 0; // 0-based index of the first byte not yet copied
    for (;;) {
        // The rest of the target as it was on entry; what was inserted is
        // never searched.
        const int64_t hit = Find(folded, source.substr(from), MatchCase, true);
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

// Unicode's simple case folding, kept where the folded character has as many
// UTF-8 bytes as the character itself, so that a comparison that ignores
// case keeps byte positions and lengths. No Qt here. Internal and header
// only: the code page services and the routines live in different
// libraries, and each builds these inline functions without exporting them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace sd::casefolding {

struct TFoldPair {
    char32_t Character;
    char32_t Folded;
};

// Sorted by character.
inline constexpr TFoldPair FoldPairs[] = {
#include "codepage/CaseFolding.inc"
};

// The character's folded form; the character itself when it has none of
// the same UTF-8 length.
inline char32_t Folded(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const auto* end = std::end(FoldPairs);
    const auto* at = std::lower_bound(std::begin(FoldPairs), end, c,
                                      [](const TFoldPair& pair, char32_t key) { return pair.Character < key; });
    return at != end && at->Character == c ? at->Folded : c;
}

// Calls visit for every character that folds as c does, c included: the
// characters that a search ignoring case takes for c.
template <class Visit> void ForEachEquivalent(char32_t c, Visit visit) {
    const char32_t folded = Folded(c);
    visit(folded);
    for (const TFoldPair& pair : FoldPairs)
        if (pair.Folded == folded)
            visit(pair.Character);
}

} // namespace sd::casefolding

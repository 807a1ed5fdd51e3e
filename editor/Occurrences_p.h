// The occurrences that the searches step through: a search goes on one byte
// after the match it selected, so overlapping occurrences each count, and
// one that begins inside a character is passed over as the search passes
// it. Qt-free; internal to the binding (header only).
#pragma once

#include "codepage/CharacterStart_p.h"
#include "text/DataList_p.h"
#include "text/ToolBox.h"

#include <cstddef>
#include <string>

namespace sd {

// Calls visit(offset) with the 0-based offset of each occurrence of pattern
// in text, in order, while it returns true; returns false when visit
// stopped the walk.
template <class Visit>
bool ForEachOccurrence(const std::string& text, const std::string& pattern, bool matchCase, Visit visit) {
    // The pairing by which the search tells a second byte, walked once.
    TCharacterStarts<TStrByteKindRule> starts(text);
    for (int32_t from = 1;;) { // 1-based, as the routines count
        const int32_t hit = StrSearchFrom(pattern, text, from, matchCase);
        if (hit == 0)
            return true;
        from = hit + 1;
        const auto offset = static_cast<size_t>(hit - 1);
        if (starts.IsStart(offset) && !visit(offset))
            return false;
    }
}

} // namespace sd

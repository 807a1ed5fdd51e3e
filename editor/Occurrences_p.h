// The matches that the searches step through: a search goes on one byte
// after the start of the match it selected, so overlapping matches each
// count, and one that begins inside a character is passed over as the
// search passes it. Qt-free; internal to the binding (header only).
#pragma once

#include "driver/Matcher.h"

#include <cstdint>
#include <string>

namespace sd {

// Calls visit(match) for each match of matcher in text, in order, while it
// returns true; returns false when visit stopped the walk.
template <class Visit> bool ForEachOccurrence(const std::string& text, const TMatcher& matcher, Visit visit) {
    const auto walk = matcher.Walk(text);
    for (int32_t from = 0;;) {
        const TMatch match = walk->Next(from);
        if (!match.Found())
            return true;
        from = match.Offset + 1;
        if (!visit(match))
            return false;
    }
}

} // namespace sd

// UTF-16 code units: which are halves of a surrogate pair. Internal.
#pragma once

#include <cstddef>

namespace sd {

constexpr bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// Whether a surrogate pair begins at units[i].
template <class Units> constexpr bool IsSurrogatePairAt(const Units& units, size_t i) {
    return IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]);
}

} // namespace sd

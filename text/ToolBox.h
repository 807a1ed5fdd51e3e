// Byte-oriented pattern search on code page 932 text. Positions are 1-based
// byte positions; 0 means "not found". MatchCase false folds only the ASCII
// letters a-z to A-Z, wherever they stand (also inside a double-byte
// character); the routines know nothing of double-byte characters.
#pragma once

#include "text/text_export.h"

#include <cstdint>
#include <string>

namespace sd {

// First occurrence of pattern in text.
SD_TEXT_EXPORT int32_t StrSearch(const std::string& pattern, const std::string& text, bool MatchCase);
// Last occurrence of pattern in text.
SD_TEXT_EXPORT int32_t StrSearchBack(const std::string& pattern, const std::string& text, bool MatchCase);

// First occurrence that begins at or after start.
SD_TEXT_EXPORT int32_t StrSearchFrom(const std::string& pattern, const std::string& text, int32_t start,
                                     bool MatchCase);
// Last occurrence that begins at or before limit; 0 when an occurrence
// beginning at limit would run past the end of the text.
SD_TEXT_EXPORT int32_t StrSearchBackFrom(const std::string& pattern, const std::string& text, int32_t limit,
                                         bool MatchCase);

// Replaces every occurrence, left to right and never overlapping; returns
// the count. The target is assigned only when something was replaced.
SD_TEXT_EXPORT int32_t StrReplaceAll(std::string& target, const std::string& pattern,
                                     const std::string& replacement, bool MatchCase);

} // namespace sd

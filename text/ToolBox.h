// Byte-oriented pattern search on text in the system's code page. Positions
// are 1-based byte positions; 0 means "not found". MatchCase false compares
// the pattern and the text as CaseFolded (codepage/CodePage.h) folds them:
// in code page 932 only the ASCII letters a-z as A-Z, wherever they stand
// (also inside a double-byte character); in UTF-8 each character as its
// simple case folding where that has as many bytes, a byte of the text
// folded as part of its character in the caller's whole text, also where a
// positioned search looks at only part of it. Either way the routines look
// for bytes, not characters: an occurrence may begin or end inside one.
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

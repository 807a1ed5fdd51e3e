// Internal to the routines, the search driver and their tests: the pairing
// by which StrByteKind tells a second byte, as a character rule, so that a
// caller that walks a whole text (replace-all) keeps to the same
// characters. Not installed.
#pragma once

#include "codepage/CharacterStart_p.h"
#include "codepage/CodePage.h"
#include "text/DataList.h"

#include <cstddef>
#include <string_view>

namespace sd {

// In code page 932 a lead byte followed by a byte of TrailByteSet begins a
// pair, and a lead byte with no byte after it begins none; in UTF-8 the
// characters are its well-formed sequences.
struct TLeadAndTrailBytePairs {
    bool operator()(std::string_view bytes, size_t i) const {
        return i + 1 < bytes.size() && IsLeadByte(static_cast<unsigned char>(bytes[i])) &&
               TrailByteSet.test(static_cast<unsigned char>(bytes[i + 1]));
    }
};
using TStrByteKindRule = TCodePageRule<TLeadAndTrailBytePairs>;

} // namespace sd

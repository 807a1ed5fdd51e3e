#include "driver/Matcher.h"

#include "codepage/CharacterStart_p.h"
#include "text/DataList.h"
#include "text/DataList_p.h"
#include "text/ToolBox.h"

#include <algorithm>

namespace sd {

// The routines count positions from 1: offset o is position o + 1, and a
// result r is offset r - 1 (0, not found, becomes -1).

TMatchWalk::~TMatchWalk() = default;

TMatcher::~TMatcher() = default;

namespace {

// The literal's walk: the pairing by which the search tells a second byte,
// walked once through the text.
class TLiteralWalk : public TMatchWalk {
public:
    TLiteralWalk(const std::string& text, const std::string& pattern, bool matchCase)
        : FText(text), FPattern(pattern), FMatchCase(matchCase), FStarts(text) {}

    TMatch Next(int32_t from) override {
        for (;;) {
            const int32_t hit = StrSearchFrom(FPattern, FText, from + 1, FMatchCase);
            if (hit == 0)
                return {};
            const int32_t offset = hit - 1;
            if (FStarts.IsStart(static_cast<size_t>(offset)))
                return {offset, static_cast<int32_t>(FPattern.size())};
            from = offset + 1;
        }
    }

private:
    const std::string& FText;
    const std::string& FPattern;
    const bool FMatchCase;
    TCharacterStarts<TStrByteKindRule> FStarts;
};

} // namespace

TLiteralMatcher::TLiteralMatcher(std::string pattern, TSearchFlags flags, std::string replacement)
    : FPattern(std::move(pattern)), FReplacement(std::move(replacement)),
      FMatchCase(flags.Has(TSearchFlag::MatchCase)) {}

TMatch TLiteralMatcher::Next(const std::string& text, int32_t from) const {
    for (int32_t p = from;;) {
        const int32_t found = StrSearchFrom(FPattern, text, p + 1, FMatchCase) - 1;
        // A hit on the second byte of a double-byte character is no match.
        if (found == -1)
            return {};
        if (StrByteKind(text, found + 1) != TrailByte)
            return {found, static_cast<int32_t>(FPattern.size())};
        p = found + 1;
    }
}

TMatch TLiteralMatcher::Previous(const std::string& text, int32_t from) const {
    // The last place an occurrence can begin; below 0 nothing fits.
    int32_t p = std::min(from, static_cast<int32_t>(text.size()) - static_cast<int32_t>(FPattern.size()));
    for (;;) {
        const int32_t found = StrSearchBackFrom(FPattern, text, p + 1, FMatchCase) - 1;
        if (found == -1)
            return {};
        if (StrByteKind(text, found + 1) != TrailByte)
            return {found, static_cast<int32_t>(FPattern.size())};
        p = found - 1;
    }
}

TMatch TLiteralMatcher::At(const std::string& text, int32_t offset) const {
    // Only the pattern's length of bytes from there counts: the search looks
    // at those, not at the rest of a large text.
    if (offset < 0 || static_cast<size_t>(offset) > text.size())
        return {};
    const std::string atStart = text.substr(static_cast<size_t>(offset), FPattern.size());
    if (StrSearchFrom(FPattern, atStart, 1, FMatchCase) != 1)
        return {};
    return {offset, static_cast<int32_t>(FPattern.size())};
}

std::unique_ptr<TMatchWalk> TLiteralMatcher::Walk(const std::string& text) const {
    return std::make_unique<TLiteralWalk>(text, FPattern, FMatchCase);
}

void TLiteralMatcher::AppendReplacement(std::string& out, const std::string&, TMatch) const {
    out += FReplacement;
}

int32_t TLiteralMatcher::LongestMatch() const {
    return static_cast<int32_t>(FPattern.size());
}

bool TLiteralMatcher::Empty() const {
    return FPattern.empty();
}

} // namespace sd

// TMatcher: what a search looks for. It finds matches, each with its own
// offset and length in bytes, forward, backward and as a walk through a
// whole text, and says what replaces each; everything that searches (the
// driver, the count of "n of m", the marks of highlight all, both kinds of
// replace-all) takes its matches from it and never assumes their length.
// TLiteralMatcher is the first kind: the bytes of a pattern, with the
// search routines' case rule, passing over a hit that begins inside a
// character (on the second byte of a double-byte character in code page
// 932, on a continuation byte in UTF-8). No Qt.
#pragma once

#include "driver/driver_export.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sd {

// The options of a search, one bit each; more kinds of search add theirs.
enum class TSearchFlag : uint32_t {
    MatchCase = 1u << 0,
};

class TSearchFlags {
public:
    constexpr TSearchFlags() = default;
    constexpr TSearchFlags(TSearchFlag flag) : FBits(static_cast<uint32_t>(flag)) {}

    constexpr bool Has(TSearchFlag flag) const { return (FBits & static_cast<uint32_t>(flag)) != 0; }
    // These flags with one set or cleared.
    constexpr TSearchFlags With(TSearchFlag flag, bool on = true) const {
        TSearchFlags flags = *this;
        flags.FBits = on ? FBits | static_cast<uint32_t>(flag) : FBits & ~static_cast<uint32_t>(flag);
        return flags;
    }
    constexpr uint32_t Bits() const { return FBits; }
    static constexpr TSearchFlags FromBits(uint32_t bits) {
        TSearchFlags flags;
        flags.FBits = bits;
        return flags;
    }

    friend constexpr TSearchFlags operator|(TSearchFlags a, TSearchFlags b) {
        return FromBits(a.FBits | b.FBits);
    }
    friend constexpr bool operator==(TSearchFlags a, TSearchFlags b) { return a.FBits == b.FBits; }
    friend constexpr bool operator!=(TSearchFlags a, TSearchFlags b) { return a.FBits != b.FBits; }

private:
    uint32_t FBits = 0;
};

// A match: where it begins (0-based byte offset) and how many bytes it
// takes; no match has Offset -1.
struct TMatch {
    int32_t Offset = -1;
    int32_t Length = 0;

    bool Found() const { return Offset >= 0; }
    int32_t End() const { return Offset + Length; }
    friend bool operator==(const TMatch& a, const TMatch& b) {
        return a.Offset == b.Offset && a.Length == b.Length;
    }
};

// The matches of one text left to right. The text must stay as it is, and
// alive, while the walk lives; from must not decrease from call to call.
class SD_DRIVER_EXPORT TMatchWalk {
public:
    virtual ~TMatchWalk();
    // The first match that begins at a character start at or after from.
    virtual TMatch Next(int32_t from) = 0;
};

class SD_DRIVER_EXPORT TMatcher {
public:
    virtual ~TMatcher();

    // The first match that begins at a character start at or after from.
    virtual TMatch Next(const std::string& text, int32_t from) const = 0;
    // The last match that begins at a character start at or before from.
    virtual TMatch Previous(const std::string& text, int32_t from) const = 0;
    // The match that begins exactly at offset, if one does.
    virtual TMatch At(const std::string& text, int32_t offset) const = 0;
    // A walk through the text, which reads each byte once however many
    // matches it finds.
    virtual std::unique_ptr<TMatchWalk> Walk(const std::string& text) const = 0;
    // Appends what replaces the match in text.
    virtual void AppendReplacement(std::string& out, const std::string& text, TMatch match) const = 0;
    // The most bytes a match can take; -1 when there is no such bound.
    virtual int32_t LongestMatch() const = 0;
    // Whether nothing can match (an empty pattern): no search runs.
    virtual bool Empty() const = 0;
};

// The bytes of pattern, case folded as the search routines fold it unless
// flags has MatchCase; each match is replaced by replacement.
class SD_DRIVER_EXPORT TLiteralMatcher : public TMatcher {
public:
    TLiteralMatcher(std::string pattern, TSearchFlags flags, std::string replacement = {});

    TMatch Next(const std::string& text, int32_t from) const override;
    TMatch Previous(const std::string& text, int32_t from) const override;
    TMatch At(const std::string& text, int32_t offset) const override;
    std::unique_ptr<TMatchWalk> Walk(const std::string& text) const override;
    void AppendReplacement(std::string& out, const std::string& text, TMatch match) const override;
    int32_t LongestMatch() const override;
    bool Empty() const override;

    const std::string& Pattern() const { return FPattern; }

private:
    std::string FPattern;
    std::string FReplacement;
    bool FMatchCase;
};

} // namespace sd

// EditorCodec: an editor's Unicode text as bytes of the system's code page
// in which a character that the code page cannot hold is a stand-in that
// matches only itself.
#include "editor/EditorCodec_p.h"

#include "codepage/CodePage_p.h"
#include "codepage/Cp932Codec.h"
#include "codepage/SystemText.h"
#include "text/DataList.h"
#include "text/ToolBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace sd;

namespace {

constexpr TCodePage Cp932Page = TCodePage::Cp932;
constexpr TCodePage Utf8Page = TCodePage::Utf8;

std::u16string U16(const char* utf8) {
    std::u16string out;
    // The test texts are short: decode UTF-8 by hand rather than pull in Qt.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        char32_t c = *p;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
        ++p;
        for (; extra > 0; --extra, ++p)
            c = c << 6 | (*p & 0x3F);
        if (c > 0xFFFF) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

size_t StandInBytes(TCodePage page) {
    return page == Utf8Page ? EditorUtf8StandInBytes : EditorStandInBytes;
}

struct TCodecCase {
    const char* name;
    TCodePage page;
    std::u16string text;
    // Bytes expected, or empty when the text is made of stand-ins only
    // (checked by their count).
    std::string bytes;
    size_t standIns;
};

class EditorCodecTest : public ::testing::TestWithParam<TCodecCase> {};

TEST_P(EditorCodecTest, EncodesAndDecodesBackExactly) {
    const TCodecCase& c = GetParam();
    const TCodePageGuard page(c.page);
    const std::string bytes = EditorEncode(c.text);
    if (!c.bytes.empty()) {
        EXPECT_EQ(bytes, c.bytes);
    }
    EXPECT_EQ(bytes.size(), c.bytes.size() + c.standIns * StandInBytes(c.page));
    bool exact = false;
    EXPECT_EQ(TEditorText::Decode(bytes, &exact), c.text);
    EXPECT_TRUE(exact);
    EXPECT_EQ(TEditorCodec::UnitsOf(bytes), c.text.size());
}

const TCodecCase CodecCases[] = {
    {"ascii", Cp932Page, u"Find me?", "Find me?", 0},
    {"japanese_and_half_width", Cp932Page, U16("検索ｶ"), Utf8ToCp932("検索ｶ"), 0},
    {"line_break_becomes_cr_lf", Cp932Page, u"a\nb", "a\r\nb", 0},
    // Half of a line break: never a match for one.
    {"lone_cr_is_a_stand_in", Cp932Page, u"a\rb",
     "a\x85\x80\x86\x80\xEB\x8E"
     "b",
     0},
    {"euro_sign", Cp932Page, U16("€"), "", 1},
    {"emoji_as_one_stand_in", Cp932Page, U16("😀"), "", 1},
    // U+301C would come back as U+FF5E, its code page 932 look-alike.
    {"wave_dash_kept_as_itself", Cp932Page, U16("〜"), "", 1},
    // The codec's own stand-in for the byte 0x85 is a character like any other here.
    {"codec_stand_in_is_a_character", Cp932Page, std::u16string(1, char16_t(Cp932NoCharacterBase + 0x85)), "",
     1},
    {"lone_surrogate", Cp932Page, std::u16string(1, char16_t(0xD83D)), "", 1},
    {"last_code_point", Cp932Page, std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}, "", 1},

    {"utf8_ascii", Utf8Page, u"Find me?", "Find me?", 0},
    // What code page 932 cannot hold, UTF-8 can: no stand-ins.
    {"utf8_every_character_as_its_own_bytes", Utf8Page, U16("café Д 検索ｶ € 〜 😀"), "café Д 検索ｶ € 〜 😀", 0},
    {"utf8_line_break_becomes_cr_lf", Utf8Page, u"a\nb", "a\r\nb", 0},
    {"utf8_lone_cr_is_a_stand_in", Utf8Page, u"a\rb",
     "a\xF8\x80\x80\x8D"
     "b",
     0},
    {"utf8_lone_high_surrogate", Utf8Page, std::u16string(1, char16_t(0xD83D)), "\xF8\x8D\xA0\xBD", 0},
    // The system codec's stand-in for a stray byte 0x80: in the editor, a
    // surrogate like any other.
    {"utf8_lone_low_surrogate", Utf8Page, std::u16string(1, char16_t(0xDC80)), "\xF8\x8D\xB2\x80", 0},
    {"utf8_surrogates_the_wrong_way_round", Utf8Page, std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "",
     2},
    {"utf8_cp932_codec_stand_in_is_a_character", Utf8Page,
     std::u16string(1, char16_t(Cp932NoCharacterBase + 0x85)), "\xEF\xA0\x85", 0},
    {"utf8_last_code_point", Utf8Page, std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}, "\xF4\x8F\xBF\xBF",
     0},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditorCodecTest, ::testing::ValuesIn(CodecCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing that a user can type in code page 932 is, or contains, a stand-in.
TEST(EditorCodec, StandInRowsHoldNoCharacterOfCodePage932) {
    for (const unsigned lead : {0x85u, 0x86u, 0xEBu})
        for (unsigned second = 0x40; second <= 0xFC; ++second) {
            const char pair[] = {static_cast<char>(lead), static_cast<char>(second)};
            EXPECT_NE(Cp932ToUtf16(std::string_view(pair, 2)).size(), 1u)
                << std::hex << lead << " " << second;
        }
}

// The driver's rules on a text with stand-ins: a pattern of ASCII, of a
// character whose bytes look like a stand-in's (a half-width katakana in
// code page 932) or of another stand-in never matches a stand-in in part or
// in whole.
TEST(EditorCodec, StandInsMatchOnlyThemselves) {
    struct TMatch {
        std::u16string pattern;
        int32_t found; // 1-based position of the first hit that begins a character
    };
    struct TPageCase {
        TCodePage page;
        std::u16string text;
        std::vector<TMatch> matches;
    };
    const auto standIn = static_cast<int32_t>(EditorStandInBytes);
    const auto utf8StandIn = static_cast<int32_t>(EditorUtf8StandInBytes);
    const TPageCase pages[] = {
        {Cp932Page,
         U16("a€b😀c😁?"),
         {{u"?", 4 + 3 * standIn}, {U16("€"), 2}, {U16("😁"), 4 + 2 * standIn}, {U16("ｱ"), 0}, {U16("😂"), 0}}},
        // A CR, é, the first half of 😀 on its own, "?", the system codec's
        // stand-in for a stray byte, Д.
        {Utf8Page,
         u"a\r\u00E9\xD83D?\xDC80\u0414",
         {{u"?", 4 + 2 * utf8StandIn},
          {u"\r", 2},
          {u"\u00E9", 2 + utf8StandIn},
          {u"\xD83D", 4 + utf8StandIn},
          {u"\xDC80", 5 + 2 * utf8StandIn},
          {u"\u0414", 5 + 3 * utf8StandIn},
          {U16("😀"), 0},
          {u"\xDE00", 0},
          {U16("ÿ"), 0}}},
    };
    for (const TPageCase& page : pages) {
        const TCodePageGuard guard(page.page);
        const std::string text = EditorEncode(page.text);
        for (const TMatch& c : page.matches) {
            const std::string pattern = EditorEncode(c.pattern);
            for (const bool matchCase : {true, false}) {
                int32_t hit = StrSearchFrom(pattern, text, 1, matchCase);
                while (hit != 0 && StrByteKind(text, hit) == TrailByte)
                    hit = StrSearchFrom(pattern, text, hit + 1, matchCase);
                EXPECT_EQ(hit, c.found) << SystemToUtf8(pattern) << " matchCase " << matchCase;
            }
        }
    }
}

// The characters of a line as CharAt reads its units.
std::vector<TCharSize> CharsOfUnits(std::u16string_view line) {
    std::vector<TCharSize> chars;
    for (size_t i = 0; i < line.size(); i += static_cast<size_t>(chars.back().Units))
        chars.push_back(TEditorCodec::CharAt(line, i));
    return chars;
}

// The same as CharOfBytes reads the line's bytes.
std::vector<TCharSize> CharsOfBytes(std::string_view bytes) {
    std::vector<TCharSize> chars;
    for (size_t i = 0; i < bytes.size(); i += static_cast<size_t>(chars.back().Bytes))
        chars.push_back(TEditorCodec::CharOfBytes(bytes.substr(i)));
    return chars;
}

// Characters as "units/bytes", for comparing and printing.
std::string Sizes(const std::vector<TCharSize>& chars) {
    std::string out;
    for (const TCharSize& size : chars)
        out += std::to_string(size.Units) + "/" + std::to_string(size.Bytes) + " ";
    return out;
}

// Whether the units hold no CR and no surrogate outside a pair.
bool SaidExactlyInUtf8(std::u16string_view units) {
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() &&
                          units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (pair)
            ++i;
        else if (unit == u'\r' || (unit >= 0xD800 && unit <= 0xDFFF))
            return false;
    }
    return true;
}

// Random texts in either code page come back whole, the codec reads the
// characters of a line alike from its units and from its bytes, and a
// column counts what the system's own codec makes of the line. In UTF-8 a
// line that UTF-8 can say exactly is its UTF-8 bytes.
TEST(EditorCodec, RandomTextsComeBackWhole) {
    const char16_t alphabet[] = {u'a',   u'Z',   u'?',   u'\n',  u'\r',  0x691C, 0xFF71, 0x20AC, 0x301C,
                                 0xF785, 0xF780, 0xD83D, 0xDE00, 0x3000, 0xE000, 0x00E9, 0x0414, 0xDC80};
    for (const TCodePage page : {Cp932Page, Utf8Page}) {
        const TCodePageGuard guard(page);
        std::mt19937 random(14);
        std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
        for (int round = 0; round < 500; ++round) {
            std::u16string text;
            for (int i = 0; i < 12; ++i)
                text += alphabet[pick(random)];
            ASSERT_EQ(EditorDecode(EditorEncode(text)), text) << "round " << round;
            // Counted without decoding: a CR LF is one unit, a pair two.
            ASSERT_EQ(TEditorCodec::UnitsOf(EditorEncode(text)), text.size()) << "round " << round;
            for (size_t start = 0; start <= text.size();) {
                const size_t lf = std::min(text.find(u'\n', start), text.size());
                const std::u16string_view line = std::u16string_view(text).substr(start, lf - start);
                const std::string bytes = EditorEncode(line);
                ASSERT_EQ(Sizes(CharsOfUnits(line)), Sizes(CharsOfBytes(bytes))) << "round " << round;
                const std::string system = Utf16ToSystem(line);
                ASSERT_EQ(TEditorCodec::ColumnBytes(line), static_cast<int32_t>(system.size()))
                    << "round " << round;
                if (page == Utf8Page && SaidExactlyInUtf8(line)) {
                    ASSERT_EQ(bytes, system) << "round " << round;
                }
                start = lf + 1;
            }
        }
    }
    // A code page 932 stand-in's first code alone is the codec's: the lone byte 0x85.
    EXPECT_EQ(EditorDecode("\x85\x80"),
              (std::u16string{char16_t(Cp932NoCharacterBase + 0x85), char16_t(Cp932NoCharacterBase + 0x80)}));
}

// In UTF-8 the decoder is total: each byte that forms no character, which
// the editor never writes, decodes to U+FFFD, and the decoding is inexact.
TEST(EditorCodec, Utf8BytesThatFormNoCharacterDecodeAsReplacementCharacters) {
    const TCodePageGuard guard(Utf8Page);
    const std::u16string replaced = u"\uFFFD\uFFFD\uFFFD\uFFFD";
    struct {
        const char* name;
        std::string bytes;
        std::u16string units;
        bool exact;
    } cases[] = {
        {"stray continuation byte", "a\x80", u"a\uFFFD", false},
        {"sequence cut short", "\xE6\x97", replaced.substr(0, 2), false},
        {"overlong form", "\xC0\xAF", replaced.substr(0, 2), false},
        {"encoded surrogate", "\xED\xA0\xBD", replaced.substr(0, 3), false},
        {"0xF8 carrying a letter", "\xF8\x80\x81\x81", replaced, false},
        {"0xF8 carrying more than 16 bits", "\xF8\x90\x80\x8D", replaced, false},
        {"stand-in cut short", "\xF8\x80\x80", replaced.substr(0, 3), false},
        {"lone CR byte", "a\rb", u"a\rb", false},
        {"lone LF byte", "a\nb", u"a\nb", false},
        {"CR LF", "a\r\nb", u"a\nb", true},
        {"stand-in of a CR", "\xF8\x80\x80\x8D", u"\r", true},
    };
    for (const auto& c : cases) {
        bool exact = !c.exact;
        EXPECT_EQ(TEditorText::Decode(c.bytes, &exact), c.units) << c.name;
        EXPECT_EQ(exact, c.exact) << c.name;
        EXPECT_EQ(TEditorCodec::UnitsOf(c.bytes), c.units.size()) << c.name;
        // One unit for each character that CharOfBytes reads.
        if (c.bytes.find('\n') == std::string::npos) {
            size_t units = 0;
            for (const TCharSize& size : CharsOfBytes(c.bytes))
                units += static_cast<size_t>(size.Units);
            EXPECT_EQ(units, c.units.size()) << c.name;
        }
    }
}

// A dialog shows its bytes decoded and, once the user edits the text, holds
// the edit encoded again: every stand-in, whatever follows it, keeps its
// bytes through that, in either code page.
TEST(EditorCodec, StandInsSurviveADialogsRoundTrip) {
    const std::pair<TCodePage, std::vector<std::string>> pages[] = {
        {Cp932Page, {"", "a", Utf8ToCp932("亜"), Utf8ToCp932("∵"), "\x90"}},
        {Utf8Page, {"", "a", "亜", "\x90", "\xF8", "\xBF"}},
    };
    for (const auto& [page, after] : pages) {
        const TCodePageGuard guard(page);
        for (char32_t c = 0; c <= 0x10FFFF; c += 13) {
            std::u16string text;
            if (c > 0xFFFF) {
                text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                text += static_cast<char16_t>(c);
            }
            for (const std::string& next : after) {
                const std::string bytes = EditorEncode(text) + next;
                ASSERT_EQ(Utf16ToSystem(SystemToUtf16(bytes)), bytes) << std::hex << static_cast<uint32_t>(c);
            }
        }
    }
}

} // namespace

// EditorCodec: an editor's Unicode text as code page 932 bytes in which a
// character that code page 932 cannot hold is a stand-in that matches only
// itself.
#include "editor/EditorCodec_p.h"

#include "codepage/Cp932Codec.h"
#include "text/DataList.h"
#include "text/ToolBox.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace sd;

namespace {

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

struct TCodecCase {
    const char* name;
    std::u16string text;
    // Bytes expected, or empty when the text is made of stand-ins only
    // (checked by their count).
    std::string bytes;
    size_t standIns;
};

class EditorCodecTest : public ::testing::TestWithParam<TCodecCase> {};

TEST_P(EditorCodecTest, EncodesAndDecodesBackExactly) {
    const TCodecCase& c = GetParam();
    const std::string bytes = EditorEncode(c.text);
    if (!c.bytes.empty()) {
        EXPECT_EQ(bytes, c.bytes);
    }
    EXPECT_EQ(bytes.size(), c.bytes.size() + c.standIns * EditorStandInBytes);
    EXPECT_EQ(EditorDecode(bytes), c.text);
}

const TCodecCase CodecCases[] = {
    {"ascii", u"Find me?", "Find me?", 0},
    {"japanese_and_half_width", U16("検索ｶ"), Utf8ToCp932("検索ｶ"), 0},
    {"line_break_becomes_cr_lf", u"a\nb", "a\r\nb", 0},
    // Half of a line break: never a match for one.
    {"lone_cr_is_a_stand_in", u"a\rb",
     "a\x85\x80\x86\x80\xEB\x8E"
     "b",
     0},
    {"euro_sign", U16("€"), "", 1},
    {"emoji_as_one_stand_in", U16("😀"), "", 1},
    // U+301C would come back as U+FF5E, its code page 932 look-alike.
    {"wave_dash_kept_as_itself", U16("〜"), "", 1},
    // The codec's own stand-in for the byte 0x85 is a character like any other here.
    {"codec_stand_in_is_a_character", std::u16string(1, char16_t(Cp932NoCharacterBase + 0x85)), "", 1},
    {"lone_surrogate", std::u16string(1, char16_t(0xD83D)), "", 1},
    {"last_code_point", std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}, "", 1},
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
// half-width katakana (a byte like the stand-ins' second bytes) or of
// another stand-in never matches a stand-in in part or in whole.
TEST(EditorCodec, StandInsMatchOnlyThemselves) {
    const std::string text = EditorEncode(U16("a€b😀c😁?"));
    struct {
        const char* pattern;
        int32_t found; // 1-based position of the first hit that begins on no second byte
    } cases[] = {{"?", static_cast<int32_t>(text.size())},
                 {"€", 2},
                 {"😁", static_cast<int32_t>(2 + 2 * EditorStandInBytes + 2)},
                 {"ｱ", 0},
                 {"😂", 0}};
    for (const auto& c : cases) {
        const std::string pattern = EditorEncode(U16(c.pattern));
        for (const bool matchCase : {true, false}) {
            int32_t hit = StrSearchFrom(pattern, text, 1, matchCase);
            while (hit != 0 && StrByteKind(text, hit) == TrailByte)
                hit = StrSearchFrom(pattern, text, hit + 1, matchCase);
            EXPECT_EQ(hit, c.found) << c.pattern << " matchCase " << matchCase;
        }
    }
}

// Bytes that look like part of a stand-in but are not one decode as the
// codec decodes them, and decoding is never lossy for encoded text.
TEST(EditorCodec, RandomTextsComeBackWhole) {
    std::mt19937 random(14);
    const char16_t alphabet[] = {u'a',   u'Z',   u'?',   u'\n',  u'\r',  0x691C, 0xFF71, 0x20AC,
                                 0x301C, 0xF785, 0xF780, 0xD83D, 0xDE00, 0x3000, 0xE000};
    std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
    for (int round = 0; round < 500; ++round) {
        std::u16string text;
        for (int i = 0; i < 12; ++i)
            text += alphabet[pick(random)];
        ASSERT_EQ(EditorDecode(EditorEncode(text)), text) << "round " << round;
    }
    // A stand-in's first code alone is the codec's: the lone byte 0x85.
    EXPECT_EQ(EditorDecode("\x85\x80"),
              (std::u16string{char16_t(Cp932NoCharacterBase + 0x85), char16_t(Cp932NoCharacterBase + 0x80)}));
}

// A dialog shows its bytes decoded and, once the user edits the text, holds
// the edit encoded again: every stand-in, whatever follows it, keeps its
// bytes through that.
TEST(EditorCodec, StandInsSurviveADialogsRoundTrip) {
    const std::string after[] = {"", "a", Utf8ToCp932("亜"), Utf8ToCp932("∵"), "\x90"};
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
            ASSERT_EQ(Utf16ToCp932(Cp932ToUtf16(bytes)), bytes) << std::hex << static_cast<uint32_t>(c);
        }
    }
}

} // namespace

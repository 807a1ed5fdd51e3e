// What PickFindText makes of a selection or a caret, the search string
// having been "prev" before: shared by the driver's own test and the main
// window's, which gets there by opening a dialog.
#pragma once

#include "codepage/Cp932Codec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sd {

struct TPickCase {
    std::string Text;
    int32_t SelStart, SelLength;
    std::string Expected;
};

inline std::vector<TPickCase> PickCases() {
    const std::string a63(63, 'a');
    return {
        {"foo bar", 0, 7, "foo"},
        {std::string(100, 'a'), 0, 100, std::string(64, 'a')},
        {" foo", 0, 4, "prev"},
        {"hello world", 2, 0, "llo"},
        {"hello", 5, 0, "prev"},
        {"3.14", 0, 0, "3"},
        {"a_b c", 0, 0, "a_b"},
        // Byte 64 begins a character: it is left out with its second byte.
        {a63 + Cp932(u8"日本"), 0, 0, a63},
        // The second byte of ソ is "\", a delimiter: the word ends before ソ.
        {"ab" + Cp932(u8"ソフト"), 0, 0, "ab"},
        {Cp932(u8"ソフト"), 0, 0, "prev"},
        // The second byte of ビ is "r", part of a word.
        {Cp932(u8"ビル ok"), 0, 0, Cp932(u8"ビル")},
    };
}

// The same in UTF-8, whose texts the source holds as they are: the limit
// may cut a character after any of its bytes; a delimiter never lies inside
// one.
inline std::vector<TPickCase> Utf8PickCases() {
    return {
        {"café au lait", 0, 0, "café"},
        {"日本語\\path", 0, 0, "日本語"},
        {"ñandú x", 0, 7, "ñandú"},
        {std::string(63, 'a') + "é", 0, 0, std::string(63, 'a')},
        {std::string(62, 'a') + "日本", 0, 0, std::string(62, 'a')},
        {std::string(61, 'a') + "😀", 0, 0, std::string(61, 'a')},
        {std::string(60, 'a') + "😀😀", 0, 0, std::string(60, 'a') + "😀"},
        {"x" + std::string(60, 'a') + "😀", 1, 65, std::string(60, 'a') + "😀"},
        {std::string(62, 'a') + "😀", 0, 66, std::string(62, 'a')},
    };
}

} // namespace sd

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

} // namespace sd

// Conversion between the system's code page and Unicode, whichever code page
// the process has chosen (codepage/CodePage.h): the lossless codec of code
// page 932 (codepage/Cp932Codec.h) or of UTF-8 (codepage/Utf8Codec.h).
// No Qt here.
#pragma once

#include "codepage/codepage_export.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sd {

SD_CODEPAGE_EXPORT std::u16string SystemToUtf16(std::string_view bytes);
// The same into out, which has room for bytes.size() units; returns the
// units written. exact as the code page's codec tells it.
SD_CODEPAGE_EXPORT size_t SystemToUtf16(std::string_view bytes, char16_t* out, bool* exact = nullptr);
SD_CODEPAGE_EXPORT std::string Utf16ToSystem(std::u16string_view text);

// In UTF-8 each byte that forms no character becomes U+FFFD.
SD_CODEPAGE_EXPORT std::string SystemToUtf8(std::string_view bytes);
SD_CODEPAGE_EXPORT std::string Utf8ToSystem(std::string_view text);

// Whether the character has a form in the system's code page.
SD_CODEPAGE_EXPORT bool HasSystemForm(char32_t c);
// Bytes of the character that bytes begin with, as the decoder reads it.
SD_CODEPAGE_EXPORT size_t SystemCharLength(std::string_view bytes);

#if defined(__cpp_lib_char8_t)
// The program's own texts, written as UTF-8 literals in the source, as
// bytes of the system's code page: SystemText(u8"検索"). C++20 only
// (char8_t): a C++17 program uses Utf8ToSystem.
SD_CODEPAGE_EXPORT std::string SystemText(std::u8string_view text);
#endif

} // namespace sd

/*
 * Sends each conversion to the UTF-8 or the code page 932 codec, as the process's code page says.
 * IsUtf8 asks SystemCodePage on each call, so the first conversion fixes the page.
 */
#include "codepage/SystemText.h"

#include "codepage/CodePage.h"
#include "codepage/Cp932Codec.h"
#include "codepage/Utf8Codec.h"

namespace sd {

namespace {

bool IsUtf8() {
    return SystemCodePage() == TCodePage::Utf8;
}

} // namespace

std::u16string SystemToUtf16(std::string_view bytes) {
    return IsUtf8() ? Utf8ToUtf16(bytes) : Cp932ToUtf16(bytes);
}

size_t SystemToUtf16(std::string_view bytes, char16_t* out, bool* exact) {
    return IsUtf8() ? Utf8ToUtf16(bytes, out, exact) : Cp932ToUtf16(bytes, out, exact);
}

std::string Utf16ToSystem(std::u16string_view text) {
    return IsUtf8() ? Utf16ToUtf8(text) : Utf16ToCp932(text);
}

std::string SystemToUtf8(std::string_view bytes) {
    if (!IsUtf8())
        return Cp932ToUtf8(bytes);
    // Each byte that forms no character becomes U+FFFD, so that what goes
    // out is UTF-8.
    std::string text;
    // Only a first estimate: a byte that forms no character grows to three.
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = Utf8CharLength(bytes.substr(i));
        // ASCII also has length 1, so the value tells the two apart: 0x41 0xFF becomes 0x41 0xEF
        // 0xBF 0xBD.
        if (length == 1 && static_cast<unsigned char>(bytes[i]) >= 0x80)
            text += "\xEF\xBF\xBD";
        else
            text.append(bytes.substr(i, length));
        i += length;
    }
    return text;
}

// In UTF-8 the text is copied unchecked, ill-formed bytes included, unlike in SystemToUtf8.
std::string Utf8ToSystem(std::string_view text) {
    return IsUtf8() ? std::string(text) : Utf8ToCp932(text);
}

bool HasSystemForm(char32_t c) {
    return IsUtf8() ? HasUtf8Form(c) : HasCp932Form(c);
}

size_t SystemCharLength(std::string_view bytes) {
    return IsUtf8() ? Utf8CharLength(bytes) : Cp932CharLength(bytes);
}

std::string SystemText(std::u8string_view text) {
    return Utf8ToSystem(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

} // namespace sd

// What a file of lines means, written apart from the program's reader and
// shared by the reliability tests and the fuzz target: the text ends at its
// first NUL byte, CR LF, lone CR and lone LF all end a line, and a final
// break adds no line.
#pragma once

#include <string>
#include <vector>

namespace sd {

// The bytes up to the first NUL with every line break made CR LF.
inline std::string WithCrLf(const std::string& bytes) {
    const std::string text = bytes.substr(0, bytes.find('\0'));
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The entries of a file of lines.
inline std::vector<std::string> LinesOf(const std::string& bytes) {
    const std::string text = WithCrLf(bytes);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

} // namespace sd

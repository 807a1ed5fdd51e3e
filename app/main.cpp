// The program entry: searchdialogs [--code-page=932|utf-8], with Qt's own
// options (one dash: -platform, -style, ...) as well. It returns when the
// main window has closed, or at once with status 2 for an argument it does
// not know.
#include "app/Frame.h"
#include "codepage/CodePage.h"
#include "platform/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace sd;

namespace {

constexpr const char* ProgramName = "searchdialogs";
constexpr const char* Usage = "usage: searchdialogs [--code-page=932|utf-8]";
constexpr std::string_view CodePageOption = "--code-page=";
constexpr int UsageError = 2;

struct TCodePageName {
    std::string_view Name;
    TCodePage Page;
};
// Compared ignoring case.
constexpr TCodePageName CodePageNames[] = {
    {"932", TCodePage::Cp932},
    {"cp932", TCodePage::Cp932},
    {"utf-8", TCodePage::Utf8},
    {"utf8", TCodePage::Utf8},
};

std::optional<TCodePage> CodePageNamed(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const TCodePageName& entry : CodePageNames)
        if (entry.Name == lower)
            return entry.Page;
    return std::nullopt;
}

int Refuse(const std::string& what) {
    std::fprintf(stderr, "%s: %s; %s\n", ProgramName, what.c_str(), Usage);
    return UsageError;
}

} // namespace

int main(int argc, char** argv) {
    // The program's own options come first, before anything reads the code
    // page; every other argument with two dashes is refused before a window
    // can open, and the rest is Qt's.
    TCodePage page = TCodePage::Cp932;
    int qtArgc = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(CodePageOption)) {
            const std::string_view name = argument.substr(CodePageOption.size());
            const std::optional<TCodePage> named = CodePageNamed(name);
            if (!named)
                return Refuse("unknown code page '" + std::string(name) + "'");
            page = *named;
        } else if (argument == "--help") {
            std::printf("%s\n", Usage);
            return 0;
        } else if (argument.starts_with("--")) {
            return Refuse("unknown option '" + std::string(argument) + "'");
        } else {
            argv[qtArgc++] = argv[i];
        }
    }
    argv[qtArgc] = nullptr;
    SetSystemCodePage(page);

    const std::vector<std::string> rest = Application->Initialize(qtArgc, argv);
    if (!rest.empty()) {
        // Without a main form Run only ends the Qt application, while Qt
        // is still whole.
        Application->Run();
        return Refuse("unknown argument '" + rest.front() + "'");
    }
    FrameForm = Application->CreateForm<TFrameForm>();
    Application->Run();
    return 0;
}

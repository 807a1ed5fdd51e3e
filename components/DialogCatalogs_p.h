// The compiled translation catalogs the library carries, generated from
// translations/*.ts at build time (cmake/EmbedCatalogs.cmake). Internal;
// not installed.
#pragma once

#include <cstddef>
#include <span>

namespace sd {

struct TDialogCatalog {
    // As in the file name: "de", "zh_CN".
    const char* Language;
    const unsigned char* Data;
    std::size_t Size;
};

std::span<const TDialogCatalog> DialogCatalogs();

} // namespace sd

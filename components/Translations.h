// The dialogs' captions in the program's language. They are written in
// Japanese and translated through Qt's translation system (context
// "sd::SearchDialog"); the library carries catalogs for English, German,
// French, Spanish, Simplified Chinese and Korean.
#pragma once

#include "components/components_export.h"

#include <string>

namespace sd {

// Installs on the application the embedded catalog that best fits the
// locale ("de_DE", "zh-CN"; empty: the application's locale, as LANG or
// LC_ALL give it), English for a language without one, none for Japanese;
// unless a translator for the dialogs' context is installed already (a
// program's own). Dialogs open at the time take the new captions. Returns
// whether the captions are translated. Needs the application object.
SD_COMPONENTS_EXPORT bool InstallDialogTranslations(const std::string& localeName = {});

} // namespace sd

#include "components/Translations.h"

#include "components/DialogCaptions_p.h"
#include "components/DialogCatalogs_p.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace sd {

namespace {

// The catalog of a UI language ("de-DE", "zh-Hans-CN", "en"): its own
// region's first, else the language's, in the same script: "zh_TW" and
// "zh-Hant" read Traditional Chinese, never the Simplified of "zh_CN".
const TDialogCatalog* CatalogFor(const QLocale& locale) {
    const QString language = QLocale::languageToCode(locale.language());
    const QString territory = QLocale::territoryToCode(locale.territory());
    const TDialogCatalog* any = nullptr;
    for (const TDialogCatalog& catalog : DialogCatalogs()) {
        const QString name = QString::fromLatin1(catalog.Language);
        if (QLocale(name).script() != locale.script())
            continue;
        if (name == language + u'_' + territory)
            return &catalog;
        if (!any && name.section(u'_', 0, 0) == language)
            any = &catalog;
    }
    return any;
}

const TDialogCatalog* BestCatalog(const QLocale& locale) {
    for (const QString& name : locale.uiLanguages()) {
        const QLocale language(name);
        // The captions are written in Japanese.
        if (language.language() == QLocale::Japanese)
            return nullptr;
        if (const TDialogCatalog* catalog = CatalogFor(language))
            return catalog;
    }
    return CatalogFor(QLocale(QLocale::English));
}

} // namespace

bool InstallDialogTranslations(const std::string& localeName) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (CaptionsTranslated())
        return true;
    const QLocale locale = localeName.empty() ? QLocale() : QLocale(QString::fromStdString(localeName));
    const TDialogCatalog* catalog = BestCatalog(locale);
    if (!catalog)
        return false;
    // The application owns it; the catalog's bytes live as long as the program.
    auto* translator = new QTranslator(app);
    if (!translator->load(catalog->Data, static_cast<int>(catalog->Size)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace sd

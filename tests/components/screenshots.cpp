// Renders both dialogs at sizes 10, 12 and 20 into PNG files, for checking
// by eye that the captions fit the fixed layout, and in English and German
// at size 12, and the adopted replace dialog (with the desktop's manners) of
// a right-to-left application in English at size 12:
//   dialog_screenshots <folder>
// writes <folder>/find-dialog-12.png, <folder>/replace-dialog-12.png, ...,
// <folder>/find-dialog-en.png, <folder>/replace-dialog-de.png, ...,
// <folder>/replace-dialog-rtl.png
#include "components/DialogControls_p.h"
#include "components/FindDialog.h"
#include "components/ReplaceDialog.h"
#include "components/Translations.h"

#include "codepage/Cp932Codec.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Strings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <string>

using namespace sd;

namespace {

constexpr int Sizes[] = {10, 12, 20};
constexpr int DefaultSize = 12;
constexpr const char* Languages[] = {"en", "de"};

template <typename TDialog> bool Shoot(TDialog& dialog, const std::string& path, int size) {
    dialog.SetSize(size);
    dialog.Execute();
    QApplication::processEvents();
    const bool saved =
        Controls(dialog).DialogForm->Widget()->grab().save(QString::fromStdString(path), "PNG");
    dialog.Hide();
    if (!saved)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return saved;
}

// Both dialogs, with a history, at each size, "<folder>/find-dialog-<size>.png";
// or at size 12, "<folder>/find-dialog-<language>.png".
bool ShootBoth(const std::string& folder, const char* language) {
    TComponent owner(nullptr);
    auto* find = new TFindDialogBox(&owner);
    find->FindItems()->Assign({language ? "needle" : Cp932(u8"検索文字列"), "Search"});
    find->SetFindItemIndex(0);
    auto* replace = new TReplaceDialogBox(&owner);
    replace->FindItems()->Assign({language ? "colour" : Cp932(u8"置換前")});
    replace->ReplaceItems()->Assign({language ? "color" : Cp932(u8"置換後")});
    replace->SetFindItemIndex(0);
    replace->SetReplaceItemIndex(0);
    bool ok = true;
    for (int size : Sizes) {
        if (language && size != DefaultSize)
            continue;
        const std::string name = language ? language : std::to_string(size);
        ok = Shoot(*find, folder + "/find-dialog-" + name + ".png", size) && ok;
        ok = Shoot(*replace, folder + "/replace-dialog-" + name + ".png", size) && ok;
    }
    return ok;
}

// The adopted replace dialog, mirrored, its result line telling a replace
// all: "<folder>/replace-dialog-rtl.png".
bool ShootRightToLeft(const std::string& folder) {
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    TComponent owner(nullptr);
    auto* replace = new TReplaceDialogBox(&owner);
    replace->SetDesktopManners(true);
    replace->FindItems()->Assign({"colour"});
    replace->ReplaceItems()->Assign({"color"});
    replace->SetFindItemIndex(0);
    replace->SetReplaceItemIndex(0);
    replace->ShowResult(TSearchResult::Replaced, 3);
    const bool ok = Shoot(*replace, folder + "/replace-dialog-rtl.png", DefaultSize);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const std::string folder = argv[1];
    bool ok = ShootBoth(folder, nullptr);
    for (const char* language : Languages) {
        InstallDialogTranslations(language);
        ok = ShootBoth(folder, language) && ok;
        if (std::string(language) == "en")
            ok = ShootRightToLeft(folder) && ok;
        for (QTranslator* translator : app.findChildren<QTranslator*>())
            delete translator;
    }
    return ok ? 0 : 1;
}

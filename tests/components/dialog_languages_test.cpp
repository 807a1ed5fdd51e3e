// The dialogs in other languages: the catalogs the library carries, chosen
// by locale, a translator installed while a dialog is open, and a layout
// that gives every caption room in every language and size.
#include "DialogTestSupport.h"

#include "components/DialogSize.h"
#include "components/Translations.h"
#include "platform/Label.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTranslator>

#include <memory>

using namespace sd;

namespace {

// Removes every translator the tests installed: the application owns them.
void RemoveTranslators() {
    // Deleting a QTranslator also takes it off the application. findChildren returns a list of its
    // own, so deleting while looping over it is fine.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>())
        delete translator;
    // Qt posts the language change to the open windows instead of delivering it at once, so
    // without this a dialog would still show the old captions when the caller checks it.
    QApplication::processEvents();
}

// Holds one dialog of each kind under a common owner and reads their texts as Qt shows them. A
// test must call NewDialogs before it reads a caption; until then both dialog pointers are null.
class DialogLanguages : public ::testing::Test {
protected:
    // Translators belong to the application and outlive a test, so they are removed here too, even
    // when a failed ASSERT left the test early.
    void TearDown() override { RemoveTranslators(); }

    QString FindTitle() const { return Controls(*Find).DialogForm->Widget()->windowTitle(); }
    QString ReplaceTitle() const { return Controls(*Replace).DialogForm->Widget()->windowTitle(); }
    // The text comes back with its '&' mnemonic marker, so the expected captions are written with
    // it. The cast is unchecked and needs the control's widget to be a QCheckBox.
    QString CaseCaption() const {
        return static_cast<QCheckBox*>(Controls(*Find).CaseCheck->Widget())->text();
    }
    // Replacing Owner destroys the former one, so pointers taken from earlier dialogs must not be
    // used after this call. Nothing here deletes the dialogs; they are left to their owner.
    void NewDialogs() {
        Owner = std::make_unique<TComponent>(nullptr);
        Find = new TFindDialogBox(Owner.get());
        Replace = new TReplaceDialogBox(Owner.get());
    }

    std::unique_ptr<TComponent> Owner;
    TFindDialogBox* Find = nullptr;
    TReplaceDialogBox* Replace = nullptr;
};

TEST_F(DialogLanguages, WithoutTranslatorTheJapaneseSourcesShow) {
    NewDialogs();
    EXPECT_EQ(FindTitle(), QStringLiteral("検索"));
    EXPECT_EQ(ReplaceTitle(), QStringLiteral("置換"));
    EXPECT_EQ(Find->Title(), Bytes("検索"));
    EXPECT_EQ(CaseCaption(), QStringLiteral("大文字と小文字を区別"));
}

// One locale with what both dialogs must show under it. The strings are UTF-8 and are compared
// through QString::fromUtf8.
struct TLanguageCase {
    const char* Locale;
    // The result expected of InstallDialogTranslations. It is true for pt_BR as well, which falls
    // back to English, and false for ja_JP, where the source texts are already right.
    bool Translated;
    const char* FindTitle;
    const char* ReplaceTitle;
    const char* CaseCaption;
};

constexpr TLanguageCase LanguageCases[] = {
    {"en_US", true, "Find", "Replace", "Match &case"},
    {"de_DE", true, "Suchen", "Ersetzen", "&Groß-/Kleinschreibung beachten"},
    {"de_AT", true, "Suchen", "Ersetzen", "&Groß-/Kleinschreibung beachten"},
    {"fr_FR", true, "Rechercher", "Remplacer", "Respecter la &casse"},
    {"es_MX", true, "Buscar", "Reemplazar", "&Coincidir mayúsculas y minúsculas"},
    {"zh_CN", true, "查找", "替换", "区分大小写(&C)"},
    {"zh_SG", true, "查找", "替换", "区分大小写(&C)"},
    // Traditional Chinese has no catalog: English, never the Simplified one.
    {"zh_TW", true, "Find", "Replace", "Match &case"},
    {"zh_HK", true, "Find", "Replace", "Match &case"},
    {"zh-Hant", true, "Find", "Replace", "Match &case"},
    {"ko_KR", true, "찾기", "바꾸기", "대/소문자 구분(&C)"},
    // A language without a catalog reads English.
    {"pt_BR", true, "Find", "Replace", "Match &case"},
    {"ja_JP", false, "検索", "置換", "大文字と小文字を区別"},
};

// The dialogs are built after the translator is installed, so this covers captions looked up
// during construction; AnOpenDialogTakesANewLanguage covers the change afterwards.
TEST_F(DialogLanguages, TheLocaleChoosesTheCatalog) {
    for (const TLanguageCase& c : LanguageCases) {
        SCOPED_TRACE(c.Locale);
        EXPECT_EQ(InstallDialogTranslations(c.Locale), c.Translated);
        NewDialogs();
        EXPECT_EQ(FindTitle(), QString::fromUtf8(c.FindTitle));
        EXPECT_EQ(ReplaceTitle(), QString::fromUtf8(c.ReplaceTitle));
        EXPECT_EQ(CaseCaption(), QString::fromUtf8(c.CaseCaption));
        // The next row must start with no translator, because one already installed can keep a
        // catalog out, as TheProgramsOwnTranslatorIsKept shows.
        RemoveTranslators();
    }
}

TEST_F(DialogLanguages, TheProgramsOwnTranslatorIsKept) {
    class TOwnTranslator : public QTranslator {
    public:
        // A null QString tells Qt that this translator has no such text, so the lookup goes on and
        // ends at the source text. That is why the replace title below stays Japanese.
        QString translate(const char* context, const char* source, const char*, int) const override {
            return QString::fromUtf8(context) == "sd::SearchDialog" && QString::fromUtf8(source) == "検索"
                       ? QStringLiteral("Look for")
                       : QString();
        }
        // With no file loaded the base class calls itself empty; this translator carries its text
        // in code.
        bool isEmpty() const override { return false; }
    };
    auto* own = new TOwnTranslator;
    // As a child of the application it is found and deleted by RemoveTranslators in TearDown.
    own->setParent(qApp);
    QCoreApplication::installTranslator(own);
    // The result is true although no German catalog is added, so it does not tell whether one was
    // installed.
    EXPECT_TRUE(InstallDialogTranslations("de_DE"));
    NewDialogs();
    EXPECT_EQ(FindTitle(), QStringLiteral("Look for"));
    // No German catalog came in on top.
    EXPECT_EQ(ReplaceTitle(), QStringLiteral("置換"));
}

TEST_F(DialogLanguages, AnOpenDialogTakesANewLanguage) {
    NewDialogs();
    Find->SetSize(12);
    Find->Execute();
    Replace->SetTitle(Bytes("置換 - メモ"));
    // Taken after Execute, since a hidden window's controls may not have their sizes yet. Both
    // values serve again at the end, when the Japanese layout must come back exactly.
    const QRect japaneseCheck = Controls(*Find).CaseCheck->Widget()->geometry();
    const QSize japaneseWindow = Controls(*Find).DialogForm->Widget()->size();

    ASSERT_TRUE(InstallDialogTranslations("de_DE"));
    QApplication::processEvents();
    EXPECT_EQ(FindTitle(), QStringLiteral("Suchen"));
    EXPECT_EQ(CaseCaption(), QStringLiteral("&Groß-/Kleinschreibung beachten"));
    // Re-fitted to the longer caption.
    EXPECT_GT(Controls(*Find).CaseCheck->Widget()->width(), japaneseCheck.width());
    // A title the program gave stays.
    EXPECT_EQ(ReplaceTitle(), QStringLiteral("置換 - メモ"));

    // This also runs the posted events, so the captions can be checked at once. The exact
    // comparison of geometry catches a layout that grows for German and does not shrink back.
    RemoveTranslators();
    EXPECT_EQ(FindTitle(), QStringLiteral("検索"));
    EXPECT_EQ(CaseCaption(), QStringLiteral("大文字と小文字を区別"));
    EXPECT_EQ(Controls(*Find).CaseCheck->Widget()->geometry(), japaneseCheck);
    EXPECT_EQ(Controls(*Find).DialogForm->Widget()->size(), japaneseWindow);
    Find->Hide();
}

// How wide a caption is on screen: the mnemonic's '&' takes no room, nor
// does a trailing space.
int TextWidth(const QWidget& widget, const QString& text) {
    // The flag makes the metrics leave out the marker: "Match &case" is measured as "Match case".
    return widget.fontMetrics().size(Qt::TextShowMnemonic, text.trimmed()).width();
}

// The room the style leaves a check box's, radio button's or push button's
// caption at the button's present size.
int CaptionRoom(const QAbstractButton& button, QStyle::SubElement contents) {
    // initFrom copies the general widget state such as rectangle, font metrics and direction, but
    // no button features; those are added below.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    // A style may keep extra frame space for a default or auto-default button, which leaves less
    // for the caption. Without these features the room could come out too wide.
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    return button.style()->subElementRect(contents, &option, &button).width();
}

// Every caption fits its control; no two controls overlap; all lie inside
// the window.
void ExpectCaptionsFit(const TDialogControls& c) {
    QWidget* window = c.DialogForm->Widget();
    const QRect client = window->rect();
    std::vector<QWidget*> controls;
    // Direct children only: radio buttons sit inside their group box and would count as
    // overlapping it. Children that are windows themselves are left out, as their geometry is not
    // relative to this window.
    for (QObject* child : window->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            controls.push_back(widget);
    for (QWidget* w : controls) {
        SCOPED_TRACE(w->metaObject()->className());
        // Both rectangles are in the window's own coordinates, so they compare without mapping.
        EXPECT_TRUE(client.contains(w->geometry())) << w->accessibleName().toStdString();
        for (QWidget* other : controls) {
            if (other != w) {
                EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                    << w->accessibleName().toStdString() << " / " << other->accessibleName().toStdString();
            }
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_LE(TextWidth(*label, label->text()), label->contentsRect().width())
                << label->text().toStdString();
        }
        if (auto* check = qobject_cast<QCheckBox*>(w)) {
            EXPECT_LE(TextWidth(*check, check->text()), CaptionRoom(*check, QStyle::SE_CheckBoxContents))
                << check->text().toStdString();
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_LE(TextWidth(*button, button->text()), CaptionRoom(*button, QStyle::SE_PushButtonContents))
                << button->text().toStdString();
        }
        // The radio buttons were not collected above, so their captions are measured through the
        // group that holds them.
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
            for (QRadioButton* radio : group->findChildren<QRadioButton*>()) {
                EXPECT_LE(TextWidth(*radio, radio->text()),
                          CaptionRoom(*radio, QStyle::SE_RadioButtonContents))
                    << radio->text().toStdString();
            }
        }
    }
}

TEST_F(DialogLanguages, EveryCaptionFitsInEveryLanguageAndSize) {
    // Sized while hidden, checked when shown: a hidden window's controls
    // learn their sizes only then. The size they were built with comes
    // first, as it changes no font.
    const auto checkAt = [this](int32_t size) {
        SCOPED_TRACE(size);
        Find->Hide();
        Replace->Hide();
        Find->SetSize(size);
        Replace->SetSize(size);
        Find->Execute();
        Replace->Execute();
        QApplication::processEvents();
        ExpectCaptionsFit(Controls(*Find));
        ExpectCaptionsFit(Controls(*Replace));
    };
    for (const char* locale : {"ja_JP", "en_US", "de_DE", "fr_FR", "es_ES", "zh_CN", "ko_KR"}) {
        SCOPED_TRACE(locale);
        // The result is ignored because ja_JP installs nothing and returns false.
        InstallDialogTranslations(locale);
        NewDialogs();
        checkAt(DefaultDialogSize);
        for (int32_t size = MinDialogSize; size <= MaxDialogSize; ++size)
            checkAt(size);
        RemoveTranslators();
    }
}

} // namespace

#include "ComboBox.h"

#include "codepage/SystemText.h"
#include "TextEntry_p.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <optional>
#include <utility>

namespace sd {

namespace {

QString Shown(const std::string& bytes) {
    return QString::fromStdU16String(SystemToUtf16(bytes));
}

} // namespace

struct TComboBox::Private {
    // The list mirrored into the widget. Qt's combo box has rules of its own
    // for the selection and the edit text when its list changes; each hook
    // puts back what the original platform keeps.
    // Nested in an exported class, it would be exported with it; it is ours.
    class SD_PLATFORM_NO_EXPORT ItemList : public TStrings {
    public:
        explicit ItemList(Private& combo) : FCombo(combo) {}

    protected:
        void Inserted(int index) override {
            const EditState state = FCombo.Save();
            FCombo.Combo->insertItem(index, Shown(Strings(index)));
            if (FCombo.ItemIndex >= index)
                ++FCombo.ItemIndex;
            FCombo.Restore(state);
        }
        void Deleted(int index) override {
            const EditState state = FCombo.Save();
            FCombo.Combo->removeItem(index);
            FCombo.ItemIndex = IndexAfterDelete(FCombo.ItemIndex, index);
            FCombo.Restore(state);
        }
        void Moved(int from, int to) override {
            const EditState state = FCombo.Save();
            FCombo.Combo->removeItem(from);
            FCombo.Combo->insertItem(to, Shown(Strings(to)));
            // A move is a delete and an insert: the selected item itself
            // loses the selection, the others keep it.
            int index = IndexAfterDelete(FCombo.ItemIndex, from);
            if (index >= to)
                ++index;
            FCombo.ItemIndex = index;
            FCombo.Restore(state);
        }
        void Reset() override {
            const EditState state = FCombo.Save();
            FCombo.Combo->clear();
            QStringList texts;
            for (const std::string& item : Items())
                texts.append(Shown(item));
            FCombo.Combo->addItems(texts);
            FCombo.ItemIndex = -1;
            FCombo.Restore(state);
        }

    private:
        static int IndexAfterDelete(int selected, int deleted) {
            if (selected == deleted)
                return -1;
            return selected > deleted ? selected - 1 : selected;
        }

        Private& FCombo;
    };

    struct EditState {
        QString Text;
        int Cursor;
    };

    QComboBox* Combo = nullptr;
    QLineEdit* Edit = nullptr;
    ItemList List{*this};
    int ItemIndex = -1;
    // The edit text as the program or a pick last set it, and as the widget
    // shows it: while the widget still shows it, Text() gives these bytes
    // exactly.
    std::string Bytes;
    QString ShownText;
    // Enter pressed in the open list, while Qt's popup picks the item.
    struct ListKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    };
    std::optional<ListKey> EnterInList;

    EditState Save() const { return {Edit->text(), Edit->cursorPosition()}; }

    // After a change of the list: Qt's current index follows ours, and the
    // edit text is what it was.
    void Restore(const EditState& state) {
        if (Combo->currentIndex() != ItemIndex)
            Combo->setCurrentIndex(ItemIndex);
        if (Edit->text() != state.Text) {
            Edit->setText(state.Text);
            Edit->setCursorPosition(state.Cursor);
        }
    }

    void SetEditText(const std::string& bytes) {
        Bytes = bytes;
        ShownText = Shown(bytes);
        Combo->setCurrentIndex(ItemIndex);
        if (Edit->text() != ShownText)
            Edit->setText(ShownText);
    }
};

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner, new QComboBox), d(std::make_unique<Private>()) {
    auto* combo = static_cast<QComboBox*>(Widget());
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Qt would complete the typing from the list and, on Enter or leaving
    // the field, select an item that matches but for letter case.
    combo->setCompleter(nullptr);
    d->Combo = combo;
    d->Edit = combo->lineEdit();
    d->Edit->setValidator(new TSystemFormValidator(d->Edit));
    QObject::disconnect(d->Edit, &QLineEdit::editingFinished, combo, nullptr);

    QObject::connect(d->Edit, &QLineEdit::textEdited, combo, [this] {
        d->ItemIndex = -1;
        Guarded([this] {
            if (OnChange)
                OnChange(this);
        });
    });
    QObject::connect(combo, &QComboBox::activated, combo, [this](int index) {
        const std::optional<Private::ListKey> enter = std::exchange(d->EnterInList, std::nullopt);
        // Qt has already put the item's text into the edit field.
        d->ItemIndex = index;
        d->Bytes = d->List.Strings(index);
        d->ShownText = d->Edit->text();
        Guarded([this] {
            if (OnChange)
                OnChange(this);
        });
        // Enter in the list picks and then acts as Enter in the field: one
        // key press that searches for the picked text.
        if (enter) {
            QKeyEvent key(QEvent::KeyPress, enter->Key, enter->Modifiers);
            DispatchKeyDown(this, OnKeyDown, &key);
        }
    });
    // The keys arrive at the combo box, which passes them on to its edit.
    FilterEvents(combo, [this](QEvent* event) {
        return event->type() == QEvent::KeyPress &&
               DispatchKeyDown(this, OnKeyDown, static_cast<QKeyEvent*>(event));
    });
    // The open list is part of the combo box: its keys run OnKeyDown too.
    // Qt's popup picks the item on Enter when the key is offered as a
    // shortcut, before any key press, and swallows it; the key-down of that
    // Enter follows the pick (above). The pick comes within the key's
    // delivery, so the note of the key is dropped once that is over.
    FilterEvents(combo->view(), [this](QEvent* event) {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            d->EnterInList = Private::ListKey{static_cast<Qt::Key>(key->key()), key->modifiers()};
            QTimer::singleShot(0, d->Combo, [this] { d->EnterInList.reset(); });
            return false;
        }
        return event->type() == QEvent::KeyPress && DispatchKeyDown(this, OnKeyDown, key);
    });
    ApplyFocusPolicy();
}

TComboBox::~TComboBox() {
    DestroyWidget();
}

TStrings& TComboBox::Items() {
    return d->List;
}

int32_t TComboBox::ItemIndex() const {
    return d->ItemIndex;
}

void TComboBox::SetItemIndex(int32_t index) {
    if (index < -1 || index >= d->List.Count())
        index = -1;
    if (index == d->ItemIndex)
        return;
    d->ItemIndex = index;
    d->SetEditText(index >= 0 ? d->List.Strings(index) : std::string());
}

std::string TComboBox::Text() const {
    const QString text = d->Edit->text();
    return text == d->ShownText ? d->Bytes : Utf16ToSystem(text.toStdU16String());
}

void TComboBox::SetText(const std::string& text) {
    d->ItemIndex = -1;
    d->SetEditText(text);
}

bool TComboBox::Focused() const {
    return d->Combo->hasFocus() || d->Edit->hasFocus() || d->Combo->view()->isVisible();
}

void TComboBox::SetFocus() {
    TWinControl::SetFocus();
    d->Edit->selectAll();
}

QWidget* TComboBox::EditWidget() const {
    return d->Edit;
}

} // namespace sd

#include "Memo.h"
#include "Memo_p.h"

#include "BusyCursor.h"
#include "DocumentBytes_p.h"
#include "Exceptions.h"
#include "MemoCodec_p.h"
#include "Strings.h"
#include "TextEntry_p.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <functional>

namespace sd {

// How the memo keeps bytes and Qt positions apart: the document's text is
// mirrored as bytes of the system's code page (TDocumentBytes with the memo's codec),
// which also maps offsets to positions and hands the widget only the lines
// that a new text changes.
//
// A selection that the program assigns waits as byte offsets (with their Qt
// positions) and reaches the widget once, when control returns to the event
// loop or before the widget handles an event (TDocumentBytes::Assign): the
// search driver places the caret several times for each match.

namespace {

constexpr int32_t DefaultTextLimit = 128 * 1024 * 1024;
int32_t textLimit = DefaultTextLimit;

// A file larger than this many bytes goes into the widget a slice per turn
// of the event loop, so that a window shows it and answers (a close, a
// repaint) while it comes in: Qt takes in about 10 MB of text a second
// here, so a slice holds the loop about 30 ms.
constexpr int32_t DefaultLoadSliceBytes = 256 * 1024;
int32_t loadSliceBytes = DefaultLoadSliceBytes;

// The size of bytes with every lone CR and lone LF made CR LF.
size_t SizeWithCrLf(std::string_view bytes) {
    if (OnlyCrLfBreaks(bytes))
        return bytes.size();
    size_t size = bytes.size();
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        else if (bytes[i] == '\r' || bytes[i] == '\n')
            ++size;
    }
    return size;
}

constexpr const char* FixedPitchFamily = "IPAGothic";
constexpr int FixedPitchPixels = 16;

QString Decode(std::string_view bytes, bool* exact = nullptr) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    text.truncate(static_cast<qsizetype>(
        TMemoCodec::Decode(bytes, reinterpret_cast<char16_t*>(text.data()), exact)));
    return text;
}

// The mirror takes any text the memo holds: the memo's own limit is checked
// where the text changes.
constexpr int64_t MirrorLimit = std::numeric_limits<int32_t>::max() - 1;

// The Qt widget. Shift+Enter would insert a line separator inside a block,
// a break that the bytes cannot hold: it makes a plain line break instead.
// A character without a form in the system's code page does not enter, whether typed,
// pasted, dropped or committed by an input method.
class TMemoEdit : public QPlainTextEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QString kept = WithSystemFormOnly(event->text());
        if (kept.size() != event->text().size() && kept.isEmpty()) {
            event->accept();
            return;
        }
        if ((enter && (event->modifiers() & Qt::ShiftModifier)) || kept.size() != event->text().size()) {
            const Qt::KeyboardModifiers modifiers =
                enter ? event->modifiers() & ~Qt::ShiftModifier : event->modifiers();
            QKeyEvent plain(event->type(), event->key(), modifiers, kept, event->isAutoRepeat(),
                            static_cast<ushort>(event->count()));
            QPlainTextEdit::keyPressEvent(&plain);
            event->setAccepted(plain.isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        const QString kept = WithSystemFormOnly(event->commitString());
        if (kept.size() == event->commitString().size()) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&filtered);
        event->setAccepted(filtered.isAccepted());
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QMimeData text;
        text.setText(WithSystemFormOnly(source->text()));
        QPlainTextEdit::insertFromMimeData(&text);
    }
};

} // namespace

struct TMemo::Private {
    explicit Private(QPlainTextEdit* edit) : Edit(edit), Bytes(edit, MirrorLimit) {}

    QPointer<QPlainTextEdit> Edit;
    TDocumentBytes<TMemoCodec> Bytes;

    // A loaded file whose text is still going into the widget. The widget
    // is read-only meanwhile (it holds the text's first lines; the user may
    // scroll and select them), and the wait cursor shows; whatever the
    // program asks of the memo first puts the rest in.
    struct TFill {
        TFill(std::string bytes, bool wasReadOnly)
            : Bytes(std::move(bytes)), WasReadOnly(wasReadOnly), Busy(Bytes.size()) {
            Encoded.Bytes.reserve(Bytes.size());
        }
        std::string Bytes;
        bool WasReadOnly;
        TBusyCursor Busy;
        // Bytes put in so far, and their mirror.
        size_t Done = 0;
        TEncoded Encoded;
    };
    std::unique_ptr<TFill> Fill;
    QPointer<QTimer> FillTimer;

    void StartFill(std::string bytes) {
        Fill = std::make_unique<TFill>(std::move(bytes), Edit->isReadOnly());
        Bytes.BeginLoad();
        Edit->setReadOnly(true);
        if (!FillTimer) {
            FillTimer = new QTimer(Edit);
            QObject::connect(FillTimer, &QTimer::timeout, Edit, [this] { PutSlice(loadSliceBytes); });
        }
        // The first lines go in at once: the window shows them. Qt moves the
        // widget's cursor past text inserted where it stands; once at the
        // start, it stays there while the rest goes in after it.
        PutSlice(loadSliceBytes);
        CaretToStart();
        if (Fill)
            FillTimer->start(0);
    }

    // Decodes and puts about `bytes` more bytes into the widget, up to the
    // end of a line (CR and LF never occur inside a character, so a slice
    // ends after an LF, or at the end); the last slice completes the load.
    // A line longer than a slice goes in whole.
    void PutSlice(size_t bytes) {
        if (!Fill)
            return;
        const std::string_view all = Fill->Bytes;
        size_t end = all.size();
        if (end - Fill->Done > bytes) {
            const size_t lf = all.find('\n', Fill->Done + bytes - 1);
            if (lf != std::string_view::npos)
                end = lf + 1;
        }
        const std::string_view piece = all.substr(Fill->Done, end - Fill->Done);
        bool exact = false;
        const QString text = Decode(piece, &exact);
        Bytes.LoadPiece(text);
        // The piece's mirror, as a load in one piece makes the whole one.
        const TEncoded encoded =
            TMemoText::EncodeDecoded(View(text), std::string(piece), exact && OnlyCrLfBreaks(piece));
        TEncoded& mirror = Fill->Encoded;
        const auto shift = static_cast<int32_t>(mirror.Bytes.size());
        mirror.Bytes += encoded.Bytes;
        for (const int32_t breakEnd : encoded.BreakEnds)
            mirror.BreakEnds.push_back(shift + breakEnd);
        mirror.Faithful = mirror.Faithful && encoded.Faithful;
        Fill->Done = end;
        if (end < all.size())
            return;
        Bytes.EndLoad(std::move(mirror));
        Edit->setReadOnly(Fill->WasReadOnly);
        if (FillTimer)
            FillTimer->stop();
        Fill.reset();
    }

    // The memo as the program sees it: the whole text in the widget.
    void Ready() {
        if (Fill)
            PutSlice(Fill->Bytes.size());
    }

    void CheckLimit(size_t bytes) const {
        if (bytes > static_cast<size_t>(textLimit))
            throw EOutOfResources();
    }

    void CaretToStart() { Edit->setTextCursor(QTextCursor(Edit->document())); }
};

const int32_t TMemo::MaxTextBytes = DefaultTextLimit;

int32_t MemoTextLimit() {
    return textLimit;
}

void SetMemoTextLimit(int32_t bytes) {
    textLimit = bytes;
}

int32_t MemoLoadSliceBytes() {
    return loadSliceBytes;
}

void SetMemoLoadSliceBytes(int32_t bytes) {
    loadSliceBytes = std::max(bytes, 1);
}

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner, new TMemoEdit), d(std::make_unique<Private>(static_cast<QPlainTextEdit*>(Widget()))) {
    QFont font(QString::fromLatin1(FixedPitchFamily));
    font.setPixelSize(FixedPitchPixels);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    d->Edit->setFont(font);
    // As the original platform's memo (WantTabs off): Tab moves the focus on.
    d->Edit->setTabChangesFocus(true);
    SetWordWrap(true);
    SetHideSelection(true);
    SetScrollBars(TScrollStyle::ssNone);
    d->Bytes.Text();
    QObject::connect(d->Edit, &QPlainTextEdit::textChanged, d->Edit, [this] {
        if (!d->Bytes.OwnEdit() && OnChange)
            Guarded([this] { OnChange(this); });
    });
}

TMemo::~TMemo() {
    // The connections above reach d: the widget goes first, with nothing
    // left for it to apply.
    d->Fill.reset();
    d->Bytes.Discard();
    DestroyWidget();
}

const std::string& TMemo::Text() const {
    d->Ready();
    return d->Bytes.Text().Bytes();
}

void TMemo::SetText(const std::string& bytes) {
    d->Ready();
    const TBusyCursor busy(bytes.size());
    std::string widened;
    if (!OnlyCrLfBreaks(bytes))
        widened = BreaksToCrLf(bytes);
    const std::string_view text = widened.empty() ? std::string_view(bytes) : std::string_view(widened);
    d->CheckLimit(text.size());
    d->Bytes.ReplaceText(text, MirrorLimit);
    // The caret goes to the start as a waiting selection: a caller that
    // places it next (as replacing all does) costs the widget one move.
    d->Bytes.Assign(TPlace{}, TPlace{}, false);
}

int32_t TMemo::TextLength() const {
    return static_cast<int32_t>(Text().size());
}

int32_t TMemo::SelStart() const {
    d->Ready();
    return d->Bytes.Selection().first;
}

void TMemo::SetSelStart(int32_t offset) {
    d->Ready();
    const TPlace at = d->Bytes.PlaceOf(offset);
    d->Bytes.Assign(at, at, false);
}

int32_t TMemo::SelLength() const {
    d->Ready();
    const auto [start, end] = d->Bytes.Selection();
    return end - start;
}

void TMemo::SetSelLength(int32_t length) {
    d->Ready();
    const TPlace start = d->Bytes.SelectionStart();
    d->Bytes.Assign(start, d->Bytes.PlaceAfter(start, d->Bytes.Text().Clamp(int64_t{start.Offset} + length)), true);
}

std::string TMemo::SelText() const {
    d->Ready();
    const auto [start, end] = d->Bytes.Selection();
    return Text().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

void TMemo::SetSelText(const std::string& bytes) {
    d->Ready();
    if (!d->Bytes.ReplaceSelection(bytes, textLimit))
        throw EOutOfResources();
}

void TMemo::ScrollCaret() {
    d->Ready();
    d->Bytes.ScrollCaret();
}

int32_t TMemo::LineFromChar(int32_t offset) const {
    d->Ready();
    if (offset < 0)
        offset = SelStart();
    const TMemoText& text = d->Bytes.Text();
    return text.LineOf(text.Clamp(offset));
}

int32_t TMemo::LineIndex(int32_t line) const {
    d->Ready();
    if (line < 0)
        line = LineFromChar(-1);
    const TMemoText& text = d->Bytes.Text();
    if (line >= text.LineCount())
        return -1;
    return text.LineStart(line);
}

void TMemo::SetWordWrap(bool wrap) {
    d->Edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetHideSelection(bool hide) {
    // Qt paints the selection of an unfocused widget with the palette's
    // inactive colours.
    QPalette palette = d->Edit->palette();
    if (hide) {
        palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                         palette.brush(QPalette::Inactive, QPalette::Base));
        palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                         palette.brush(QPalette::Inactive, QPalette::Text));
    } else {
        palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                         palette.brush(QPalette::Active, QPalette::Highlight));
        palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                         palette.brush(QPalette::Active, QPalette::HighlightedText));
    }
    d->Edit->setPalette(palette);
}

void TMemo::SetScrollBars(TScrollStyle style) {
    const bool horizontal = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    const bool vertical = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    d->Edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    d->Edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemoLines::LoadFromFile(const std::string& path) {
    TMemo::Private& d = *FMemo.d;
    d.Ready();
    std::error_code noSize;
    const TBusyCursor busy(static_cast<size_t>(std::filesystem::file_size(path, noSize)));
    QString text;
    TEncoded encoded;
    {
        // The file is read only up to a NUL byte and one byte past the limit.
        // Its bytes go before the widget takes the text, which needs the most
        // memory.
        std::string bytes = ReadTextFile(path, static_cast<size_t>(textLimit));
        d.CheckLimit(bytes.size());
        if (bytes.size() > static_cast<size_t>(loadSliceBytes)) {
            d.CheckLimit(SizeWithCrLf(bytes));
            d.StartFill(std::move(bytes));
            return;
        }
        bool exact = false;
        text = Decode(bytes, &exact);
        const bool asTheyAre = exact && OnlyCrLfBreaks(bytes);
        encoded = TMemoText::EncodeDecoded(View(text), std::move(bytes), asTheyAre);
    }
    d.CheckLimit(encoded.Bytes.size());
    d.Bytes.Load(text, std::move(encoded));
    d.CaretToStart();
}

int32_t TMemoLines::Count() const {
    FMemo.d->Ready();
    return FMemo.d->Bytes.Text().LineCount();
}

} // namespace sd

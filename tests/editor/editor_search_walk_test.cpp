// EditorSearch on a random walk: a user types, moves and works the dialogs
// with the mouse and the keyboard, a program calls the binding, swaps the
// document and deletes the editor, in any order. After every step the
// editor is checked against a model that knows only the rules: the text as
// bytes, where each character begins, and where the next occurrence is.
//
// EDITOR_WALK_STEPS sets the number of steps (2,000 by default),
// EDITOR_WALK_SEED the seed (1); a failure names both and the step.
#include "components/DialogControls_p.h"
#include "editor/EditorCodec_p.h"
#include "editor/EditorSearch.h"
#include "editor/PlainTextBytes_p.h"
#include "editor/ReplaceAllRun_p.h"
#include "tests/components/DialogTestSupport.h"

#include <QMainWindow>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace sd;

namespace {

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// Pieces of text: ASCII letters of both cases, "?" that code page 932 would
// make of "€", stand-ins, a kanji whose second byte is the letter "r" (ビ)
// and one with "R" (コ), a half-width katakana, and the line break.
const char* const Pieces[] = {"a", "A", "b", "r", "?", " ", "€", "😀", "検", "ビ", "コ", "ｱ", "\n"};
// Find texts may hold half a line break as well.
const char* const PatternPieces[] = {"a", "A", "b", "?", "€", "😀", "ビ", "コ", "\n", "\r", "\r\n", "a\n"};

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The editor's text with its paragraph separators as line breaks.
QString EditorText(const QPlainTextEdit& editor) {
    QStringList lines;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(QLatin1Char('\n'));
}

std::string Encode(const QString& text) {
    return EditorEncode(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                            static_cast<size_t>(text.size())));
}

QString Decode(const std::string& bytes) {
    const std::u16string text = EditorDecode(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A replacement text as the editor takes it: Qt makes a CR one line break.
std::string AsReplacement(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Encode(text);
}

// The text as the rules see it: bytes, and for each UTF-16 position of the
// editor the offset of the character there.
struct TModel {
    std::string Bytes;
    std::vector<bool> Starts;          // per byte offset, and one past the end
    std::vector<int64_t> OffsetOfUnit; // per UTF-16 position, and one past the end

    explicit TModel(const QString& text) {
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype units =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            Starts.resize(Bytes.size() + 1);
            Starts[Bytes.size()] = true;
            for (qsizetype u = 0; u < units; ++u)
                OffsetOfUnit.push_back(static_cast<int64_t>(Bytes.size()));
            Bytes += Encode(text.mid(i, units));
            i += units;
        }
        Starts.resize(Bytes.size() + 1);
        Starts[Bytes.size()] = true;
        OffsetOfUnit.push_back(static_cast<int64_t>(Bytes.size()));
    }

    static bool SameByte(char a, char b, bool matchCase) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        return a == b || (!matchCase && up(a) == up(b));
    }

    bool MatchesAt(int64_t at, const std::string& pattern, bool matchCase) const {
        if (at < 0 || at + static_cast<int64_t>(pattern.size()) > static_cast<int64_t>(Bytes.size()))
            return false;
        for (size_t i = 0; i < pattern.size(); ++i)
            if (!SameByte(Bytes[static_cast<size_t>(at) + i], pattern[i], matchCase))
                return false;
        return true;
    }

    // The occurrence a search from the selection finds, or -1.
    int64_t Next(int64_t selStart, int64_t selLength, const std::string& pattern, bool matchCase,
                 bool down) const {
        const auto last = static_cast<int64_t>(Bytes.size()) - static_cast<int64_t>(pattern.size());
        if (down) {
            for (int64_t at = selStart + (selLength != 0 ? 1 : 0); at <= last; ++at)
                if (Starts[static_cast<size_t>(at)] && MatchesAt(at, pattern, matchCase))
                    return at;
        } else {
            for (int64_t at = std::min(selStart - (selLength != 0 ? 1 : 0), last); at >= 0; --at)
                if (Starts[static_cast<size_t>(at)] && MatchesAt(at, pattern, matchCase))
                    return at;
        }
        return -1;
    }

    // Replace-all: left to right, at character starts, never overlapping.
    int ReplaceAll(std::string& out, const std::string& pattern, const std::string& replacement,
                   bool matchCase) const {
        int count = 0;
        out.clear();
        for (int64_t at = 0; at < static_cast<int64_t>(Bytes.size());) {
            if (!pattern.empty() && Starts[static_cast<size_t>(at)] && MatchesAt(at, pattern, matchCase)) {
                out += replacement;
                at += static_cast<int64_t>(pattern.size());
                ++count;
            } else {
                out += Bytes[static_cast<size_t>(at++)];
            }
        }
        return count;
    }
};

// What a step's signals said.
struct TSignals {
    int Found = 0, NotFound = 0, Replaced = 0, TooLarge = 0;
    int Line = 0, Column = 0, Count = -1;
};

class EditorSearchWalk : public ::testing::Test {
protected:
    EditorSearchWalk() {
        Window->resize(600, 400);
        Window->show();
        NewEditor();
    }

    void NewEditor() {
        Editor = new QPlainTextEdit(Window.get());
        Window->setCentralWidget(Editor);
        Editor->setPlainText(RandomText(40));
        Search = new EditorSearch(Editor);
        // These cases follow the search that stops at the end; wrapping has its own.
        Search->setWrapAround(false);
        QObject::connect(Search, &EditorSearch::found, [this](int line, int column) {
            ++Seen.Found;
            Seen.Line = line;
            Seen.Column = column;
            DeleteIfArmed();
        });
        QObject::connect(Search, &EditorSearch::notFound, [this] {
            ++Seen.NotFound;
            DeleteIfArmed();
        });
        QObject::connect(Search, &EditorSearch::replaced, [this](int count) {
            ++Seen.Replaced;
            Seen.Count = count;
            DeleteIfArmed();
        });
        QObject::connect(Search, &EditorSearch::textTooLarge, [this] { ++Seen.TooLarge; });
        View = std::make_unique<TPlainTextBytes>(Editor);
        QApplication::setActiveWindow(Window.get());
        Editor->setFocus();
    }

    void DeleteIfArmed() {
        if (std::exchange(DeleteInSlot, false))
            delete Editor.data();
    }

    int Random(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Rng); }

    QString RandomText(int maxPieces) {
        QString text;
        for (int i = Random(maxPieces + 1); i > 0; --i)
            text += U(Pieces[Random(static_cast<int>(std::size(Pieces)))]);
        return text;
    }

    QString RandomPattern() {
        QString text;
        for (int i = 1 + Random(2); i > 0; --i)
            text += U(PatternPieces[Random(static_cast<int>(std::size(PatternPieces)))]);
        return text;
    }

    // ASCII pieces only: what a user can type into a dialog's field.
    std::string RandomTyped() {
        const char* typed[] = {"a", "A", "b", "ab", "?", "ビ", "検"};
        return typed[Random(static_cast<int>(std::size(typed)))];
    }

    void TypeInEditor(const char* utf8) {
        QApplication::setActiveWindow(Window.get());
        Editor->setFocus();
        const QString text = U(utf8);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            if (ch == QLatin1Char('\n')) {
                QTest::keyClick(Editor, Qt::Key_Return);
            } else if (ch.unicode() < 0x80) {
                QTest::keyClick(Editor, ch.toLatin1());
            } else {
                // An emoji comes as one key with both halves of its pair.
                const qsizetype units = ch.isHighSurrogate() ? 2 : 1;
                QTest::sendKeyEvent(QTest::Click, Editor, Qt::Key_unknown, text.mid(i, units),
                                    Qt::NoModifier);
                i += units - 1;
            }
        }
    }

    // The dialog the user works, opened and activated as the window manager would.
    template <typename TDialog> TDialog* Open(TDialog* dialog, bool replace) {
        replace ? Search->showReplaceDialog() : Search->showFindDialog();
        ActivateShownWindow(Controls(*dialog).DialogForm);
        return dialog;
    }

    struct TBefore {
        QString Text;
        std::string Pattern;
        int64_t SelStart = 0, SelLength = 0;
        bool MatchCase = true;
        bool ReadOnly = false;
    };

    TBefore Snapshot() const {
        TBefore b;
        b.Text = EditorText(*Editor);
        const TModel model(b.Text);
        const QTextCursor cursor = Editor->textCursor();
        b.SelStart = model.OffsetOfUnit[static_cast<size_t>(cursor.selectionStart())];
        b.SelLength = model.OffsetOfUnit[static_cast<size_t>(cursor.selectionEnd())] - b.SelStart;
        b.Pattern = Encode(Search->findText());
        b.MatchCase = Search->matchCase();
        b.ReadOnly = Editor->isReadOnly();
        return b;
    }

    // A search from the state before: its signal, the selection, the column.
    void CheckSearch(const TBefore& before, bool result, bool down) {
        ASSERT_EQ(EditorText(*Editor), before.Text) << "a search changed the text";
        ASSERT_LE(Seen.Found + Seen.NotFound, 1);
        ASSERT_EQ(result, Seen.Found == 1);
        if (Seen.Found + Seen.NotFound == 0)
            return; // not run again after "not found"
        const TModel model(before.Text);
        const int64_t expected =
            model.Next(before.SelStart, before.SelLength, before.Pattern, before.MatchCase, down);
        if (Seen.NotFound) {
            ASSERT_EQ(expected, -1) << "missed the occurrence at " << expected;
            return;
        }
        const QTextCursor cursor = Editor->textCursor();
        const int64_t start = model.OffsetOfUnit[static_cast<size_t>(cursor.selectionStart())];
        const int64_t end = model.OffsetOfUnit[static_cast<size_t>(cursor.selectionEnd())];
        ASSERT_EQ(start, expected) << "in " << before.Text.toStdString() << " from " << before.SelStart << "+"
                                   << before.SelLength << " for " << Decode(before.Pattern).toStdString()
                                   << " now " << Search->findText().toStdString()
                                   << (before.MatchCase ? " matching case" : "") << (down ? " down" : " up");
        ASSERT_GT(end, start) << "found with an empty selection";
        ASSERT_EQ(end - start, static_cast<int64_t>(before.Pattern.size()));
        ASSERT_TRUE(model.MatchesAt(start, before.Pattern, before.MatchCase));
        const QTextBlock block = Editor->document()->findBlock(cursor.selectionStart());
        ASSERT_EQ(Seen.Line, block.blockNumber() + 1);
        const QString lineBefore = block.text().left(cursor.selectionStart() - block.position());
        // As the cursor counts: UTF-16 units from the line's start.
        ASSERT_EQ(Seen.Column, lineBefore.size() + 1);
    }

    void CheckReplaceAll(const TBefore& before, int result, const std::string& replacement) {
        ASSERT_EQ(Seen.Replaced, 1);
        ASSERT_EQ(Seen.Count, result);
        std::string after;
        const int expected =
            before.ReadOnly
                ? 0
                : TModel(before.Text).ReplaceAll(after, before.Pattern, replacement, before.MatchCase);
        ASSERT_EQ(result, expected);
        ASSERT_EQ(EditorText(*Editor), expected > 0 ? Decode(after) : before.Text);
    }

    void CheckReplaceAndFind(const TBefore& before, bool result, const std::string& replacement, bool down) {
        const TModel model(before.Text);
        TBefore searched = before;
        if (!before.ReadOnly && !before.Pattern.empty() &&
            model.MatchesAt(before.SelStart, before.Pattern, before.MatchCase)) {
            std::string after = model.Bytes;
            after.replace(static_cast<size_t>(before.SelStart), before.Pattern.size(), replacement);
            searched.Text = Decode(after);
            searched.SelStart = before.SelStart + (down ? static_cast<int64_t>(replacement.size()) : 0);
            searched.SelLength = 0;
        }
        ASSERT_EQ(EditorText(*Editor), searched.Text)
            << "before " << before.Text.toStdString() << " at " << before.SelStart << "+" << before.SelLength
            << " pattern " << Decode(before.Pattern).toStdString() << " replacement "
            << Decode(replacement).toStdString();
        CheckSearch(searched, result, down);
    }

    // The binding's view and a view of the test's own, both against the model.
    void CheckView() {
        const QString text = EditorText(*Editor);
        ASSERT_EQ(View->Text(), TModel(text).Bytes);
        ASSERT_EQ(Search->matchCase(), Search->findDialog()->Division());
        ASSERT_EQ(Search->matchCase(), Search->replaceDialog()->Division());
    }

    // A replace-all made long by the run's knobs, during which the program
    // turns undo on or off, undoes, sets the editor read-only or not, or
    // cancels: the text and the count are the rules' or the text as it was.
    void LongReplaceAll(const TBefore& before, const std::string& replacement) {
        const int longAfterMs = std::exchange(TReplaceAllRun::LongAfterMs, 0);
        const int sliceMs = std::exchange(TReplaceAllRun::SliceMs, 0);
        const size_t wholeTextBytes = std::exchange(TReplaceAllRun::WholeTextBytes, 0);
        Editor->document()->setUndoRedoEnabled(Random(3) != 0);
        const int action = Random(5);
        const bool on = Random(2) == 0;
        bool acted = false;
        bool tookBack = false; // the program's undo took the run back
        const QMetaObject::Connection watch = QObject::connect(Search, &EditorSearch::progress, [&](int) {
            if (std::exchange(acted, true))
                return;
            switch (action) {
            case 0:
                Editor->document()->setUndoRedoEnabled(on);
                break;
            case 1:
                tookBack = Editor->document()->isUndoAvailable();
                Editor->undo();
                break;
            case 2:
                Editor->setReadOnly(on);
                break;
            case 3:
                Search->cancelReplaceAll();
                break;
            default:
                break;
            }
        });
        int cancelled = 0;
        const QMetaObject::Connection cancels =
            QObject::connect(Search, &EditorSearch::replaceAllCancelled, [&] { ++cancelled; });
        const int count = Search->replaceAll();
        QObject::disconnect(watch);
        QObject::disconnect(cancels);
        TReplaceAllRun::LongAfterMs = longAfterMs;
        TReplaceAllRun::SliceMs = sliceMs;
        TReplaceAllRun::WholeTextBytes = wholeTextBytes;
        if (!Editor)
            return;
        ASSERT_EQ(Editor->isReadOnly(), acted && action == 2 ? on : before.ReadOnly);
        if (acted && action == 3) {
            ASSERT_EQ(cancelled, 1);
            ASSERT_EQ(Seen.Replaced, 0);
            ASSERT_EQ(count, 0);
            ASSERT_EQ(EditorText(*Editor), before.Text);
            return;
        }
        if (acted && tookBack) {
            // The text is as it was; a replacement that equals what it
            // replaced still stands in it, and counts.
            ASSERT_EQ(EditorText(*Editor), before.Text);
            ASSERT_EQ(cancelled + Seen.Replaced, 1);
            ASSERT_EQ(count, Seen.Replaced ? Seen.Count : 0);
            ASSERT_TRUE(cancelled || count > 0);
            return;
        }
        ASSERT_EQ(cancelled, 0);
        CheckReplaceAll(before, count, replacement);
    }

    void Step(int step);

    std::mt19937 Rng{static_cast<std::mt19937::result_type>(EnvInt("EDITOR_WALK_SEED", 1))};
    std::unique_ptr<QMainWindow> Window = std::make_unique<QMainWindow>();
    QPointer<QPlainTextEdit> Editor;
    EditorSearch* Search = nullptr;
    std::unique_ptr<TPlainTextBytes> View;
    TSignals Seen;
    bool DeleteInSlot = false;
};

void EditorSearchWalk::Step(int step) {
    Seen = TSignals();
    const TBefore before = Snapshot();
    const std::string replacement = AsReplacement(Search->replaceText());
    const int op = Random(27);
    SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op));
    if (Random(40) == 0)
        DeleteInSlot = true;
    switch (op) {
    case 0:
    case 1:
    case 2:
        TypeInEditor(Pieces[Random(static_cast<int>(std::size(Pieces)))]);
        break;
    case 3: {
        QApplication::setActiveWindow(Window.get());
        const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
                                Qt::Key_Home,      Qt::Key_End,    Qt::Key_Up,   Qt::Key_Down};
        QTest::keyClick(Editor, keys[Random(std::size(keys))],
                        Random(2) ? Qt::ShiftModifier : Qt::NoModifier);
        break;
    }
    case 4: {
        // The program selects a range.
        const int end = Editor->document()->characterCount() - 1;
        QTextCursor cursor = Editor->textCursor();
        cursor.setPosition(Random(end + 1));
        cursor.setPosition(Random(end + 1), QTextCursor::KeepAnchor);
        Editor->setTextCursor(cursor);
        break;
    }
    case 5:
        Search->setFindText(RandomPattern());
        break;
    case 6:
        Search->setReplaceText(Random(4) == 0 ? QString()
                                              : RandomText(2).replace(QLatin1Char('\r'), QString()));
        break;
    case 7:
        Search->setMatchCase(Random(2) == 0);
        break;
    case 8:
    case 9: {
        const bool down = op == 8;
        const bool result = down ? Search->findNext() : Search->findPrevious();
        if (Editor)
            CheckSearch(before, result, down);
        break;
    }
    case 10: {
        const bool down = Search->replaceDialog()->Direction();
        const bool result = Search->replaceAndFindNext();
        if (Editor)
            CheckReplaceAndFind(before, result, replacement, down);
        break;
    }
    case 11: {
        const int count = Search->replaceAll();
        if (Editor)
            CheckReplaceAll(before, count, replacement);
        break;
    }
    case 12:
    case 13: {
        // The user clicks 次を検索 in either dialog, or presses Enter in its field.
        const bool replace = op == 13;
        TFindDialogBox* find = Search->findDialog();
        TReplaceDialogBox* replaceDialog = Search->replaceDialog();
        replace ? (void)Open(replaceDialog, true) : (void)Open(find, false);
        const TBefore opened = Snapshot(); // opening picks a find text
        const bool down = replace ? replaceDialog->Direction() : find->Direction();
        Seen = TSignals();
        if (Random(2) == 0) {
            ClickButton(replace ? Controls(*replaceDialog).FindNextButton : Controls(*find).FindNextButton);
        } else {
            QTest::mouseClick(
                (replace ? Controls(*replaceDialog).FindCombo : Controls(*find).FindCombo)->EditWidget(),
                Qt::LeftButton);
            QTest::keyPress(FocusWidget(), Qt::Key_Return);
            if (Editor)
                QTest::keyRelease(FocusWidget(), Qt::Key_Return);
        }
        if (Editor)
            CheckSearch(opened, Seen.Found == 1, down);
        break;
    }
    case 14: {
        TReplaceDialogBox* dialog = Open(Search->replaceDialog(), true);
        const TBefore opened = Snapshot();
        const std::string typedReplacement = AsReplacement(Search->replaceText());
        const bool down = dialog->Direction();
        Seen = TSignals();
        if (Random(2) == 0) {
            ClickButton(Controls(*dialog).ReplaceNextButton);
            if (Editor)
                CheckReplaceAndFind(opened, Seen.Found == 1, typedReplacement, down);
        } else {
            ClickButton(Controls(*dialog).ReplaceAllButton);
            if (Editor)
                CheckReplaceAll(opened, Seen.Count, typedReplacement);
        }
        break;
    }
    case 15: {
        // The user types a find or replace text into a dialog.
        const bool replace = Random(2) == 0;
        if (replace) {
            TReplaceDialogBox* dialog = Open(Search->replaceDialog(), true);
            TypeInto(Random(2) ? Controls(*dialog).FindCombo : Controls(*dialog).ReplaceCombo,
                     RandomTyped().c_str());
            ASSERT_EQ(Search->findText(), Decode(dialog->FindText()));
        } else {
            TFindDialogBox* dialog = Open(Search->findDialog(), false);
            TypeInto(Controls(*dialog).FindCombo, RandomTyped().c_str());
            ASSERT_EQ(Search->findText(), Decode(dialog->FindText()));
        }
        break;
    }
    case 16: {
        // The user clicks a direction or the case option.
        const bool replace = Random(2) == 0;
        if (replace) {
            TReplaceDialogBox* dialog = Open(Search->replaceDialog(), true);
            Random(2) ? ClickRadio(Controls(*dialog).DirectionGroup, Random(2))
                      : ClickCheck(Controls(*dialog).CaseCheck);
        } else {
            TFindDialogBox* dialog = Open(Search->findDialog(), false);
            Random(2) ? ClickRadio(Controls(*dialog).DirectionGroup, Random(2))
                      : ClickCheck(Controls(*dialog).CaseCheck);
        }
        break;
    }
    case 17:
        ClickButton(Random(2) ? Controls(*Search->findDialog()).CancelButton
                              : Controls(*Search->replaceDialog()).CancelButton);
        break;
    case 18:
        Editor->setPlainText(RandomText(40));
        break;
    case 19: {
        // A new document; the old one, the editor's child, goes with it.
        auto* document = new QTextDocument(Editor);
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
        document->setPlainText(RandomText(30));
        Editor->setDocument(document);
        View = std::make_unique<TPlainTextBytes>(Editor);
        break;
    }
    case 20:
        if (Random(8) == 0) {
            View.reset();
            delete Editor.data();
        }
        break;
    case 21:
        Random(2) ? Editor->undo() : Editor->redo();
        break;
    case 22:
        Editor->setReadOnly(Random(6) == 0);
        break;
    case 23:
        LongReplaceAll(before, replacement);
        break;
    default: {
        // Keep the text short: what the walk finds is in the rules, not the size.
        if (Editor->document()->characterCount() > 300)
            Editor->setPlainText(RandomText(20));
        const bool down = Random(2) == 0;
        const bool result = down ? Search->findNext() : Search->findPrevious();
        if (Editor)
            CheckSearch(before, result, down);
        break;
    }
    }
    DeleteInSlot = false;
    if (!Editor) {
        // Deleted in a slot or on purpose: the dialogs' windows go once the
        // event is over, and a new editor comes.
        View.reset();
        QApplication::processEvents();
        NewEditor();
        return;
    }
    CheckView();
}

TEST_F(EditorSearchWalk, EveryStepKeepsTheRules) {
    const int steps = EnvInt("EDITOR_WALK_STEPS", 2000);
    const int seed = EnvInt("EDITOR_WALK_SEED", 1);
    for (int step = 0; step < steps; ++step) {
        Step(step);
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << seed << ", step " << step << " of " << steps;
            return;
        }
    }
}

} // namespace

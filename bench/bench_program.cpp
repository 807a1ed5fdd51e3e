// The program's real paths on large texts, offscreen, each next to its bare
// counterpart in the same run: start-up against a bare QPlainTextEdit given
// the same bytes (each start a process of its own, with its peak memory), SearchText against StrSearchFrom /
// StrSearchBackFrom on the same bytes (warm, and right after an edit of the memo), a run of 1,000 searches,
// ReplaceAllText against StrReplaceAll plus a bare widget taking the new text, ShowSearchResult and
// PickFindText. The Qt binding, EditorSearch on a plain QPlainTextEdit, is a
// third side of the searches, the run and replacing all, next to the bare
// widget's own find and its undoable insert. At 1 and 8 MB a UTF-8 twin of
// the text (the same generator with UTF-8 words, as many bytes) measures the
// search ignoring case in UTF-8 next to the same in code page 932 and to the
// widget's own find ignoring case, and the binding's run of 1,000 in UTF-8.
// At 8 and 64 MB the binding's count of n of m: a search with counting on
// and off, and the wall time until counted arrives.
//
//   bench_program [--table=FILE] [--sizes=1,8,64] [--no-starts] [benchmark flags]
//
// --sizes leaves out the text of one long line; --no-starts the start-up
// and peak memory, measured in processes of their own. With
// --benchmark_repetitions=N the table shows the least of N runs of each; the
// repetitions of one text's benchmarks take turns in a random order unless
// --benchmark_enable_random_interleaving=false is given.
//
// Figures are CPU seconds of the one thread (the machine is shared); MB/s
// counts 10^6 bytes of text per second.
#include "app/Frame.h"
#include "codepage/CodePage_p.h"
#include "codepage/Cp932Codec.h"
#include "editor/EditorSearch.h"
#include "editor/MatchCounter_p.h"
#include "platform/Application.h"
#include "platform/Memo.h"
#include "text/ToolBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

using namespace sd;

// The search driver is private to the window; the benchmark drives it as
// the window's own handlers do.
namespace sd {
struct TFrameFormProbe {
    static void SearchText(TFrameForm& form, bool down) { form.SearchText(down, true); }
    static void ShowSearchResult(TFrameForm& form) { form.ShowSearchResult(); }
    static void PickFindText(TFrameForm& form) { form.PickFindText(); }
    static int32_t ReplaceAllText(TFrameForm& form, const std::string& pattern,
                                  const std::string& replacement) {
        return form.ReplaceAllText(pattern, replacement, true);
    }
    static void Prepare(TFrameForm& form, const std::string& searchString, int32_t foundPos,
                        bool lastDirection) {
        form.Search.SetSearchString(searchString);
        form.Search.SetFoundPos(foundPos);
        form.Search.SetLastDirection(lastDirection);
    }
    static int32_t FoundPos(const TFrameForm& form) { return form.Search.FoundPos(); }
};
} // namespace sd

namespace {

constexpr size_t MiB = size_t{1} << 20;
constexpr double BytesPerMB = 1e6;
constexpr uint32_t Seed = 932;
constexpr int RunLength = 1000;
constexpr int SpreadOccurrences = 10000;
// As many of another mark, for the long replace-all.
constexpr int ManyOccurrences = 100000;
// A planted mark goes this fraction of the text from its end (or start).
constexpr size_t PlantFraction = 64;
// Every this many lines holds an occurrence for the run of searches.
constexpr int RunEvery = 4;

// Marks: their bytes lie below 0x40, so they are never the second byte of a
// character and occur only where they are planted.
const std::string EndMark = "#END#";
const std::string StartMark = "$BEGIN$";
const std::string AbsentMark = "#NONE#";
const std::string RunMark = "&hit&";
const std::string SpreadMark = "%x%";
const std::string LineMark = "!";
const std::string ManyMark = "*+*";

struct TTextKind {
    std::string name;
    size_t megabytes;
    bool oneLine;
};

// The words of a generated text, other than ASCII ones, and its mark near
// the end.
struct TWords {
    std::vector<std::string> others;
    std::string endMark;
};

const char* Utf8Of(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

TWords Cp932Words() {
    return {{Cp932(u8"検索"),   Cp932(u8"置換"),   Cp932(u8"ダイアログ"), Cp932(u8"テキスト"),
             Cp932(u8"文字列"), Cp932(u8"の"),     Cp932(u8"を"),         Cp932(u8"は"),
             Cp932(u8"です。"), Cp932(u8"ます、"), Cp932(u8"ファイル"),   Cp932(u8"次"),
             Cp932(u8"前"),     Cp932(u8"全角"),   Cp932(u8"半角"),       Cp932(u8"確認"),
             Cp932(u8"設定"),   Cp932(u8"表示"),   Cp932(u8"大文字"),     Cp932(u8"ｶﾀｶﾅ")},
            EndMark};
}

// The same Japanese words in UTF-8 and words of European letters that fold:
// a text outside Japan. Its mark near the end holds a letter that folds.
const std::string Utf8EndMark = Utf8Of(u8"#ÉND#");
TWords Utf8Words() {
    TWords words{{}, Utf8EndMark};
    for (const char8_t* word :
         {u8"検索",  u8"置換",  u8"ダイアログ", u8"テキスト", u8"文字列",    u8"の",
          u8"を",    u8"は",    u8"です。",     u8"ます、",   u8"ファイル",  u8"次",
          u8"全角",  u8"半角",  u8"ｶﾀｶﾅ",       u8" Café ",   u8" déjà vu ", u8" Straße ",
          u8" ÉTÉ ", u8" Ура ", u8" дом ",      u8" Ελλάδα ", u8" naïve "})
        words.others.push_back(Utf8Of(word));
    return words;
}

std::string Generate(const TTextKind& kind, const TWords& vocabulary = Cp932Words()) {
    const std::vector<std::string> ascii = {"search", "Replace", "dialog", "TEXT", "the",  "of",
                                            "and",    "value",   "2024",   "x=1;", "Find", "next"};
    const size_t size = kind.megabytes * MiB;
    const size_t spreadEvery = size / SpreadOccurrences;
    const std::string lineEnd = kind.oneLine ? " " : "\r\n";
    std::mt19937 random(Seed);
    std::string text;
    text.reserve(size + 256);
    size_t nextSpread = spreadEvery / 2;
    const size_t manyEvery = size / ManyOccurrences;
    size_t nextMany = manyEvery / 2;
    bool startPlanted = false, endPlanted = false;
    for (int line = 0; text.size() < size; ++line) {
        const unsigned words = 4 + random() % 12;
        for (unsigned w = 0; w < words; ++w) {
            if (random() % 3 == 0)
                text += " " + ascii[random() % ascii.size()] + " ";
            else
                text += vocabulary.others[random() % vocabulary.others.size()];
        }
        text += LineMark;
        if (line % RunEvery == 0)
            text += RunMark;
        if (text.size() >= nextSpread) {
            text += SpreadMark;
            nextSpread += spreadEvery;
        }
        if (text.size() >= nextMany) {
            text += ManyMark;
            nextMany += manyEvery;
        }
        if (!startPlanted && text.size() >= size / PlantFraction)
            text += StartMark, startPlanted = true;
        if (!endPlanted && text.size() >= size - size / PlantFraction)
            text += vocabulary.endMark, endPlanted = true;
        text += lineEnd;
    }
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::filesystem::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

QString Decode(const std::string& bytes) {
    return QString::fromStdU16String(Cp932ToUtf16(bytes));
}

QString DecodeUtf8(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The memo's bounds in the window's design (shown, it takes the room the
// window gives it): the size of a bare widget started with no window to
// take the memo's real size from.
const QSize MemoBounds(620, 383);

// The bare widget: the same bytes decoded and given to a QPlainTextEdit,
// which treats CR LF as one break, shown as the memo shows them (its font,
// scroll bars and size): how far a match lies to the right decides whether
// showing it scrolls sideways, which costs Qt a copy of the whole view, and
// the number of lines in view what a scroll copies and lays out.
void ShowAsMemo(QPlainTextEdit& edit) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(16);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    edit.setFont(font);
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
}

std::unique_ptr<QPlainTextEdit> StartBareWith(const QString& text, QSize size = MemoBounds) {
    auto edit = std::make_unique<QPlainTextEdit>();
    ShowAsMemo(*edit);
    edit->resize(size);
    edit->setPlainText(text);
    edit->show();
    (void)QTest::qWaitForWindowExposed(edit.get());
    return edit;
}

std::unique_ptr<QPlainTextEdit> StartBare(const std::string& path, QSize size = MemoBounds) {
    return StartBareWith(Decode(ReadFile(path)), size);
}

// The binding's side: EditorSearch on a QPlainTextEdit shown as the bare
// one, the central widget of a main window as in a program that uses it.
// The editor holds one of two documents with the same text; handing it the
// other gives the binding a text it has not read yet.
struct TBindingWindow {
    QMainWindow window;
    QPlainTextEdit* editor = nullptr;
    EditorSearch* search = nullptr;
    QTextDocument* documents[2] = {};

    // Set as QPlainTextEdit::setPlainText sets its own: laid out as plain
    // text, in the editor's font, with no undo history.
    QTextDocument* NewDocument(const QString& text) const {
        auto* document = new QTextDocument(editor);
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
        document->setDefaultFont(editor->font());
        document->setPlainText(text);
        return document;
    }

    void ShowOtherDocument() {
        editor->setDocument(editor->document() == documents[0] ? documents[1] : documents[0]);
    }
};

std::unique_ptr<TBindingWindow> StartBinding(const QString& decoded, QSize editorSize) {
    auto binding = std::make_unique<TBindingWindow>();
    binding->editor = new QPlainTextEdit;
    ShowAsMemo(*binding->editor);
    // With no bars or docks the editor takes the whole window.
    binding->window.setCentralWidget(binding->editor);
    binding->window.resize(editorSize);
    for (QTextDocument*& document : binding->documents)
        document = binding->NewDocument(decoded);
    binding->editor->setDocument(binding->documents[0]);
    binding->search = new EditorSearch(binding->editor);
    binding->search->setMatchCase(true);
    binding->window.show();
    (void)QTest::qWaitForWindowExposed(&binding->window);
    return binding;
}

// A program folder holding the text as Readme.txt and an empty Find.txt.
struct TProgramFolder {
    explicit TProgramFolder(const std::string& text) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-program-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        Folder = pattern;
        std::ofstream(Readme(), std::ios::binary) << text;
        std::ofstream(Folder / "Find.txt", std::ios::binary);
    }
    ~TProgramFolder() { std::filesystem::remove_all(Folder); }
    std::string Readme() const { return (Folder / "Readme.txt").string(); }
    std::string Exe() const { return (Folder / "searchdialogs").string(); }
    std::filesystem::path Folder;
};

// A large text goes into the memo a slice per turn of the event loop, and
// the first use of the memo puts the rest in: done here, untimed.
void LoadWhole(TFrameForm& form, const std::string& path) {
    form.Memo1->Lines().LoadFromFile(path);
    (void)form.Memo1->Text();
}

TFrameForm* StartProgram(const TProgramFolder& folder) {
    Application->SetExeName(folder.Exe());
    auto* form = new TFrameForm(Application);
    form->Show();
    (void)QTest::qWaitForWindowExposed(form->Widget());
    (void)form->Memo1->Text();
    return form;
}

QPlainTextEdit* MemoWidget(TFrameForm& form) {
    return static_cast<QPlainTextEdit*>(form.Memo1->Widget());
}

// What the memo does when control returns to the event loop after a key:
// a selection that the program assigned reaches the widget. Posted calls
// only, on both sides alike; painting is left out.
void ReturnToEventLoop() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// Untimed, before each iteration: everything that waits is delivered,
// painting included. Without it an iteration inherits the unpainted region
// that the earlier ones left (Qt adds every change to it, at a cost that
// grows with its size) and Qt's list of posted calls, which only a delivery
// of every kind empties: costs that grow with the number of iterations and
// that a running program never meets.
void Settle() {
    QCoreApplication::sendPostedEvents();
}

// Everything the benchmarks of one text share; one text at a time is kept.
struct TTextBench {
    TTextKind kind;
    std::string text;
    std::unique_ptr<TProgramFolder> folder;
    TFrameForm* form = nullptr;
    std::unique_ptr<QPlainTextEdit> bare;
    std::unique_ptr<TBindingWindow> binding;
    // The UTF-8 twin, at 1 and 8 MB: its text, the bare widget and the
    // binding on it, made while UTF-8 is the code page.
    std::string utf8Text;
    std::unique_ptr<QPlainTextEdit> utf8Bare;
    std::unique_ptr<TBindingWindow> utf8Binding;

    // Replacing all leaves its result in the window; the next benchmark to
    // use that window gets the text as generated again (the repetitions of
    // a text's benchmarks run in any order).
    bool formReplaced = false;
    bool bareReplaced = false;
    bool bindingReplaced = false;

    void Open() {
        if (!form)
            form = StartProgram(*folder);
        if (!bare)
            bare = StartBare(folder->Readme(), MemoWidget(*form)->size());
        if (!binding)
            binding = StartBinding(Decode(text), MemoWidget(*form)->size());
        if (!utf8Text.empty() && !utf8Bare) {
            utf8Bare = StartBareWith(DecodeUtf8(utf8Text), MemoWidget(*form)->size());
            const TCodePageGuard utf8(TCodePage::Utf8);
            utf8Binding = StartBinding(DecodeUtf8(utf8Text), MemoWidget(*form)->size());
            Settle();
        }
    }
    void Close() {
        delete form;
        form = nullptr;
        bare.reset();
        binding.reset();
        utf8Bare.reset();
        if (utf8Binding) {
            const TCodePageGuard utf8(TCodePage::Utf8);
            utf8Binding.reset();
        }
        formReplaced = bareReplaced = bindingReplaced = false;
    }
    TFrameForm& Form() {
        if (formReplaced) {
            LoadWhole(*form, folder->Readme());
            formReplaced = false;
        }
        return *form;
    }
    QPlainTextEdit& Bare() {
        if (bareReplaced) {
            bare->setPlainText(Decode(text));
            bareReplaced = false;
        }
        return *bare;
    }
    TBindingWindow& Binding() {
        if (bindingReplaced) {
            binding->editor->setPlainText(Decode(text));
            bindingReplaced = false;
        }
        return *binding;
    }
};

std::vector<std::unique_ptr<TTextBench>> benches;
TTextBench* openBench = nullptr;

TTextBench& Use(TTextBench& bench) {
    if (openBench != &bench) {
        if (openBench)
            openBench->Close();
        openBench = &bench;
    }
    bench.Open();
    return bench;
}

// A user's edit at the end of the memo, undone by the next one: either way
// the memo's cached text is out of date.
void EditMemo(TFrameForm& form, bool& inserted) {
    QTextCursor cursor(MemoWidget(form)->document());
    cursor.movePosition(QTextCursor::End);
    if (inserted)
        cursor.deletePreviousChar();
    else
        cursor.insertText(QStringLiteral("x"));
    inserted = !inserted;
}

// Runs `timed` after `untimed` once untimed as a whole and then once per
// iteration, timed: whatever an earlier benchmark left for Qt to lay out
// again (a text put back, an edit) is done in that first run, and the
// iterations measure a warm window.
template <typename TUntimed, typename TTimed>
void TimeWarm(benchmark::State& state, TUntimed untimed, TTimed timed) {
    untimed();
    timed();
    for (auto _ : state) {
        state.PauseTiming();
        untimed();
        state.ResumeTiming();
        timed();
    }
}

// ---- Results and the table ---------------------------------------------

struct TRow {
    std::string path;
    std::string text;
    std::string ours;
    std::string bare;
    size_t bytes = 0;
};

std::vector<TRow> rows;
std::map<std::string, double> seconds;    // CPU seconds per iteration, by benchmark name
std::map<std::string, std::string> notes; // by row key
std::map<std::string, double> memoryMB;   // peak memory, by text and side

class TTableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        // With --benchmark_repetitions the least time of the repetitions counts.
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const double perIteration = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            const auto [at, added] = seconds.emplace(run.run_name.function_name, perIteration);
            if (!added)
                at->second = std::min(at->second, perIteration);
        }
    }
};

int IterationsFor(const TTextKind& kind, int small) {
    return kind.megabytes >= 64 ? 1 : kind.megabytes >= 8 ? std::max(1, small / 4) : small;
}

using TBody = std::function<void(benchmark::State&)>;

void Register(const std::string& name, int iterations, TBody body) {
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); });
    b->Unit(benchmark::kMillisecond);
    if (iterations > 0)
        b->Iterations(iterations);
}

void AddRow(const std::string& path, TTextBench& bench, const std::string& ours, const std::string& bare) {
    rows.push_back({path, bench.kind.name, ours, bare, bench.text.size()});
}

// ---- The benchmarks ----------------------------------------------------

// The binding's first search in a text, each iteration: a new find text
// (which restarts the search, whatever the last one found) and the other
// document are set untimed, so that the search reads the whole text. Returns
// whether the last search found (assumed when none ran).
bool TimeFirstSearches(benchmark::State& state, TBindingWindow& window, const QString& pattern, bool down,
                       bool expected) {
    bool found = expected;
    for (auto _ : state) {
        state.PauseTiming();
        window.search->setFindText(QString());
        window.search->setFindText(pattern);
        window.ShowOtherDocument();
        window.editor->moveCursor(down ? QTextCursor::Start : QTextCursor::End);
        Settle();
        state.ResumeTiming();
        found = down ? window.search->findNext() : window.search->findPrevious();
        ReturnToEventLoop();
    }
    return found;
}

// The run of 1,000 searches down through the binding; whether each found.
bool TimeBindingRun(benchmark::State& state, TBindingWindow& window, const QString& pattern) {
    bool allFound = true;
    TimeWarm(
        state,
        [&] {
            window.search->setFindText(pattern);
            window.editor->moveCursor(QTextCursor::Start);
            Settle();
        },
        [&] {
            for (int i = 0; i < RunLength; ++i) {
                allFound = window.search->findNext() && allFound;
                ReturnToEventLoop();
            }
        });
    return allFound;
}

// The bare widget's own find, which selects and scrolls to each match:
// count finds from the start (from the end, searching up). Returns whether
// the last one found.
bool TimeWidgetFinds(benchmark::State& state, QPlainTextEdit& edit, const QString& pattern,
                     QTextDocument::FindFlags flags, int count) {
    bool found = true;
    TimeWarm(
        state,
        [&] {
            edit.moveCursor(flags & QTextDocument::FindBackward ? QTextCursor::End : QTextCursor::Start);
            Settle();
        },
        [&] {
            for (int i = 0; i < count; ++i) {
                found = edit.find(pattern, flags);
                ReturnToEventLoop();
            }
        });
    return found;
}

struct TSearchCase {
    std::string name;
    std::string pattern;
    bool down;
};

void RegisterSearches(TTextBench& bench) {
    const TSearchCase cases[] = {{"down to a match near the end", EndMark, true},
                                 {"up to a match near the start", StartMark, false},
                                 {"down, no match", AbsentMark, true}};
    // A search of 64 MB takes tens of milliseconds: a few runs even there.
    const int n = std::max(5, IterationsFor(bench.kind, 20));
    for (const TSearchCase& c : cases) {
        const std::string bare = "Search/bare/" + c.name + "/" + bench.kind.name;
        Register(bare, n, [&bench, c](benchmark::State& state) {
            const std::string& text = bench.text;
            const int32_t last = static_cast<int32_t>(text.size() - c.pattern.size() + 1);
            // One search untimed, as the program's first one is below.
            benchmark::DoNotOptimize(StrSearchFrom(c.pattern, text, 1, true));
            for (auto _ : state)
                benchmark::DoNotOptimize(c.down ? StrSearchFrom(c.pattern, text, 1, true)
                                                : StrSearchBackFrom(c.pattern, text, last, true));
        });
        for (const bool afterEdit : {false, true}) {
            const std::string ours = std::string("Search/program/") +
                                     (afterEdit ? "after an edit/" : "warm/") + c.name + "/" +
                                     bench.kind.name;
            Register(ours, n, [&bench, c, afterEdit](benchmark::State& state) {
                TFrameForm& form = Use(bench).Form();
                bool inserted = false;
                TimeWarm(
                    state,
                    [&] {
                        form.Memo1->SetSelStart(c.down ? 0 : form.Memo1->TextLength());
                        TFrameFormProbe::Prepare(form, c.pattern, 0, !c.down);
                        if (afterEdit)
                            EditMemo(form, inserted);
                        Settle();
                    },
                    [&] {
                        TFrameFormProbe::SearchText(form, c.down);
                        ReturnToEventLoop();
                    });
                if (inserted)
                    EditMemo(form, inserted);
                const int32_t expected = static_cast<int32_t>(
                    (c.down ? StrSearchFrom(c.pattern, bench.text, 1, true)
                            : StrSearchBackFrom(
                                  c.pattern, bench.text,
                                  static_cast<int32_t>(bench.text.size() - c.pattern.size() + 1), true)) -
                    1);
                if (TFrameFormProbe::FoundPos(form) != expected)
                    state.SkipWithError("SearchText found another place than the routine");
            });
            AddRow(std::string("search ") + c.name + (afterEdit ? ", right after an edit" : ", warm"), bench,
                   ours, bare);
        }
        // The bare widget's own find, selecting and scrolling to the match:
        // what Qt itself costs for a search shown in the widget.
        const std::string widget = "Search/bare widget/" + c.name + "/" + bench.kind.name;
        Register(widget, n, [&bench, c](benchmark::State& state) {
            const QTextDocument::FindFlags flags =
                QTextDocument::FindCaseSensitively |
                (c.down ? QTextDocument::FindFlags() : QTextDocument::FindBackward);
            TimeWidgetFinds(state, Use(bench).Bare(), QString::fromLatin1(c.pattern.c_str()), flags, 1);
        });
        AddRow("search " + c.name + ", warm (bare: the widget's own find, selecting and scrolling)", bench,
               "Search/program/warm/" + c.name + "/" + bench.kind.name, widget);

        // The binding's first search in a text: it reads the whole text then.
        const std::string binding = "Search/binding first/" + c.name + "/" + bench.kind.name;
        Register(binding, n, [&bench, c](benchmark::State& state) {
            TBindingWindow& window = Use(bench).Binding();
            const QString pattern = Decode(c.pattern);
            const bool expected = bench.text.find(c.pattern) != std::string::npos;
            const bool found = TimeFirstSearches(state, window, pattern, c.down, expected);
            if (found != expected || (found && window.editor->textCursor().selectedText() != pattern))
                state.SkipWithError("the binding found another place than the routine");
        });
        AddRow("binding, first search in a text new to it: " + c.name +
                   " (bare: the widget's own find, selecting and scrolling)",
               bench, binding, widget);
    }
}

void RegisterRun(TTextBench& bench) {
    const std::string ours = "Run/program/" + bench.kind.name;
    const std::string bare = "Run/bare/" + bench.kind.name;
    const int n = IterationsFor(bench.kind, 8);
    Register(ours, n, [&bench](benchmark::State& state) {
        TFrameForm& form = Use(bench).Form();
        TimeWarm(
            state,
            [&] {
                form.Memo1->SetSelStart(0);
                TFrameFormProbe::Prepare(form, RunMark, 0, true);
                Settle();
            },
            [&] {
                for (int i = 0; i < RunLength; ++i) {
                    TFrameFormProbe::SearchText(form, true);
                    ReturnToEventLoop();
                }
            });
    });
    Register(bare, n, [&bench](benchmark::State& state) {
        for (auto _ : state) {
            int32_t at = 0;
            for (int i = 0; i < RunLength; ++i)
                at = StrSearchFrom(RunMark, bench.text, at + 1, true);
            benchmark::DoNotOptimize(at);
        }
    });
    AddRow("1,000 searches down, an occurrence every 4 lines", bench, ours, bare);

    // The same run in the bare widget, which selects and scrolls to each
    // match: what Qt itself costs for showing a match.
    const std::string widget = "Run/bare widget/" + bench.kind.name;
    Register(widget, n, [&bench](benchmark::State& state) {
        TimeWidgetFinds(state, Use(bench).Bare(), QString::fromLatin1(RunMark.c_str()),
                        QTextDocument::FindCaseSensitively, RunLength);
    });
    AddRow("1,000 searches down (bare: the widget's own find, selecting and scrolling)", bench, ours, widget);

    const std::string binding = "Run/binding/" + bench.kind.name;
    Register(binding, n, [&bench](benchmark::State& state) {
        if (!TimeBindingRun(state, Use(bench).Binding(), Decode(RunMark)))
            state.SkipWithError("the binding missed an occurrence");
    });
    AddRow(
        "binding, 1,000 searches down, an occurrence every 4 lines (bare: the widget's own find, selecting "
        "and scrolling)",
        bench, binding, widget);
}

// ---- Counting n of m -------------------------------------------------------

void WaitForCount(TBindingWindow& window) {
    bool counted = false;
    const QMetaObject::Connection connection =
        QObject::connect(window.search, &EditorSearch::counted, [&counted] { counted = true; });
    for (int i = 0; i < 10000 && !counted; ++i)
        QTest::qWait(1);
    QObject::disconnect(connection);
}

// The binding's search down to the first of the run's occurrences, near the
// start, and the count of all of them that follows it: the search alone,
// with counting on and off, and the wall time from the call until counted
// arrives, which includes the wait before the copy and the worker's run.
void RegisterCount(TTextBench& bench) {
    const int n = std::max(3, IterationsFor(bench.kind, 8));
    const auto search = [&bench](benchmark::State& state, bool counting) {
        TBindingWindow& window = Use(bench).Binding();
        const bool off = std::exchange(TMatchCounter::Off, !counting);
        TimeWarm(
            state,
            [&] {
                window.search->setFindText(Decode(RunMark));
                window.editor->moveCursor(QTextCursor::Start);
                Settle();
            },
            [&] {
                window.search->findNext();
                ReturnToEventLoop();
            });
        TMatchCounter::Off = off;
        // The last count ends here, not in another benchmark.
        if (counting)
            WaitForCount(window);
    };
    const std::string on = "Count/binding search, counting on/" + bench.kind.name;
    const std::string off = "Count/binding search, counting off/" + bench.kind.name;
    Register(on, n, [search](benchmark::State& state) { search(state, true); });
    Register(off, n, [search](benchmark::State& state) { search(state, false); });
    AddRow("binding, search down to an occurrence near the start, counting on (bare: counting off)", bench,
           on, off);

    // Wall time, recorded here: the count runs on another thread.
    const std::string wall = "Count/binding until counted/" + bench.kind.name;
    const std::string bare = "Count/bare/" + bench.kind.name;
    Register(wall + " (run)", n, [&bench, wall](benchmark::State& state) {
        TBindingWindow& window = Use(bench).Binding();
        int total = -1;
        const QMetaObject::Connection counted = QObject::connect(window.search, &EditorSearch::counted,
                                                                 [&total](int, int count) { total = count; });
        for (auto _ : state) {
            state.PauseTiming();
            window.search->setFindText(Decode(RunMark));
            window.editor->moveCursor(QTextCursor::Start);
            Settle();
            total = -1;
            const auto start = std::chrono::steady_clock::now();
            window.search->findNext();
            while (total < 0)
                QTest::qWait(1);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            const auto [at, added] = seconds.emplace(wall, took.count());
            if (!added)
                at->second = std::min(at->second, took.count());
            state.ResumeTiming();
        }
        QObject::disconnect(counted);
        int32_t expected = 0;
        for (int32_t at = StrSearchFrom(RunMark, bench.text, 1, true); at != 0;
             at = StrSearchFrom(RunMark, bench.text, at + 1, true))
            ++expected;
        if (total != expected)
            state.SkipWithError("the binding counted another number than the routine");
    });
    Register(bare, n, [&bench](benchmark::State& state) {
        for (auto _ : state) {
            int32_t count = 0;
            for (int32_t at = StrSearchFrom(RunMark, bench.text, 1, true); at != 0;
                 at = StrSearchFrom(RunMark, bench.text, at + 1, true))
                ++count;
            benchmark::DoNotOptimize(count);
        }
    });
    AddRow("binding, from the search until counted arrives, wall time, 50 ms of wait included (bare: the "
           "routine's count on one thread)",
           bench, wall, bare);
}

// ---- UTF-8 next to code page 932 ------------------------------------------

// Makes UTF-8 the code page for the lifetime of a benchmark on the UTF-8
// twin; what that left waiting is delivered before code page 932 comes back,
// so that no event reaches the UTF-8 binding in another code page.
class TUtf8Scope {
public:
    TUtf8Scope() = default;
    ~TUtf8Scope() { Settle(); }
    TUtf8Scope(const TUtf8Scope&) = delete;
    TUtf8Scope& operator=(const TUtf8Scope&) = delete;

private:
    TCodePageGuard FGuard{TCodePage::Utf8};
};

// Ignoring case, in each code page: a pattern in small letters finds the
// mark near the end, planted in capitals, on texts of the same size.
void RegisterUtf8(TTextBench& bench) {
    const std::string cp932Pattern = "#end#";
    const std::string utf8Pattern = Utf8Of(u8"#énd#");
    const int n = std::max(5, IterationsFor(bench.kind, 20));
    const std::string& name = bench.kind.name;

    const auto routine = [&bench](const std::string& pattern, bool utf8) {
        return [&bench, pattern, utf8](benchmark::State& state) {
            std::optional<TUtf8Scope> scope;
            if (utf8)
                scope.emplace();
            const std::string& text = utf8 ? bench.utf8Text : bench.text;
            int32_t at = StrSearchFrom(pattern, text, 1, false);
            for (auto _ : state)
                benchmark::DoNotOptimize(at = StrSearchFrom(pattern, text, 1, false));
            if (at - 1 != static_cast<int32_t>(text.rfind(utf8 ? Utf8EndMark : EndMark)))
                state.SkipWithError("the routine found another place");
        };
    };
    const std::string routine932 = "Folded/routine/code page 932/" + name;
    const std::string routineUtf8 = "Folded/routine/UTF-8/" + name;
    Register(routine932, n, routine(cp932Pattern, false));
    Register(routineUtf8, n, routine(utf8Pattern, true));

    const std::string widget = "Folded/bare widget/UTF-8/" + name;
    Register(widget, n, [&bench, utf8Pattern](benchmark::State& state) {
        QPlainTextEdit& edit = *Use(bench).utf8Bare;
        const bool found = TimeWidgetFinds(state, edit, DecodeUtf8(utf8Pattern), {}, 1);
        if (!found || edit.textCursor().selectedText() != DecodeUtf8(Utf8EndMark))
            state.SkipWithError("the widget found another place");
    });

    const auto binding = [&bench](const std::string& pattern, bool utf8) {
        return [&bench, pattern, utf8](benchmark::State& state) {
            // The windows open in code page 932, before the scope.
            TTextBench& open = Use(bench);
            std::optional<TUtf8Scope> scope;
            if (utf8)
                scope.emplace();
            TBindingWindow& window = utf8 ? *open.utf8Binding : open.Binding();
            window.search->setMatchCase(false);
            const bool found =
                TimeFirstSearches(state, window, utf8 ? DecodeUtf8(pattern) : Decode(pattern), true, true);
            const QString mark = utf8 ? DecodeUtf8(Utf8EndMark) : Decode(EndMark);
            if (!found || window.editor->textCursor().selectedText() != mark)
                state.SkipWithError("the binding found another place than the routine");
            window.search->setMatchCase(true);
        };
    };
    const std::string binding932 = "Folded/binding first/code page 932/" + name;
    const std::string bindingUtf8 = "Folded/binding first/UTF-8/" + name;
    Register(binding932, n, binding(cp932Pattern, false));
    Register(bindingUtf8, n, binding(utf8Pattern, true));

    const std::string path = "search ignoring case down to a match near the end, UTF-8";
    AddRow(path + " (bare: the same in code page 932)", bench, routineUtf8, routine932);
    AddRow(path + " (bare: the widget's own find ignoring case, selecting and scrolling)", bench, routineUtf8,
           widget);
    const std::string first =
        "binding, first search ignoring case in a text new to it, UTF-8: down to a match near "
        "the end";
    AddRow(first + " (bare: the same in code page 932)", bench, bindingUtf8, binding932);
    AddRow(first + " (bare: the widget's own find ignoring case, selecting and scrolling)", bench,
           bindingUtf8, widget);

    // The run of 1,000 in UTF-8, as the rows of code page 932 run it.
    const int runs = IterationsFor(bench.kind, 8);
    const std::string runBinding = "Run/binding/UTF-8/" + name;
    const std::string runWidget = "Run/bare widget/UTF-8/" + name;
    Register(runBinding, runs, [&bench](benchmark::State& state) {
        TBindingWindow& window = *Use(bench).utf8Binding;
        const TUtf8Scope scope;
        if (!TimeBindingRun(state, window, DecodeUtf8(RunMark)))
            state.SkipWithError("the binding missed an occurrence");
    });
    Register(runWidget, runs, [&bench](benchmark::State& state) {
        TimeWidgetFinds(state, *Use(bench).utf8Bare, DecodeUtf8(RunMark), QTextDocument::FindCaseSensitively,
                        RunLength);
    });
    AddRow("binding, 1,000 searches down in UTF-8, an occurrence every 4 lines (bare: the widget's own find, "
           "selecting and scrolling)",
           bench, runBinding, runWidget);
}

struct TReplaceCase {
    std::string name;
    std::string pattern;
    std::string replacement;
};

// The binding's window with the whole text afresh (no undo history) and the
// case's find and replace texts, settled.
void LoadForReplace(TBindingWindow& window, const TTextBench& bench, const TReplaceCase& c) {
    window.editor->setPlainText(Decode(bench.text));
    window.search->setFindText(Decode(c.pattern));
    window.search->setReplaceText(Decode(c.replacement));
    Settle();
}

// Times the binding's replaceAll on the text loaded afresh each time, and the
// event loop's turn after it; the count of the last one.
int TimeReplaceAll(benchmark::State& state, TBindingWindow& window, const TTextBench& bench,
                   const TReplaceCase& c) {
    int replaced = 0;
    TimeWarm(
        state, [&] { LoadForReplace(window, bench, c); },
        [&] {
            replaced = window.search->replaceAll();
            ReturnToEventLoop();
        });
    return replaced;
}

// The binding's replace-all that keeps the window alive, against the same
// call in one piece (its knobs set so that it never turns long, as it was
// before it could). A timer of 0 ms marks the event loop's turns: the wait
// for the first goes to the counter "first turn ms" (the whole call when the
// loop never turns), the longest gap between two later ones (and after the
// last, to the end of the call) to "max gap ms", and how many of those gaps
// pass 100 ms to "gaps over 100 ms".
void RegisterLongReplaceAll(TTextBench& bench, const TReplaceCase& c, int32_t count) {
    const std::string name = "ReplaceAll/binding with progress/" + c.name + "/" + bench.kind.name;
    Register(name, IterationsFor(bench.kind, 4), [&bench, c, count](benchmark::State& state) {
        TBindingWindow& window = *Use(bench).binding;
        int replaced = count;
        double firstTurnMs = 0;
        double maxGapMs = 0;
        int longGaps = 0;
        TimeWarm(
            state, [&] { LoadForReplace(window, bench, c); },
            [&] {
                QElapsedTimer clock;
                qint64 last = -1;
                const auto turn = [&] {
                    const qint64 now = clock.elapsed();
                    if (last < 0)
                        firstTurnMs = std::max(firstTurnMs, static_cast<double>(now));
                    else
                        maxGapMs = std::max(maxGapMs, static_cast<double>(now - last));
                    if (last >= 0 && now - last > 100)
                        ++longGaps;
                    last = now;
                };
                QTimer turns;
                QObject::connect(&turns, &QTimer::timeout, turn);
                turns.start(0);
                clock.start();
                replaced = window.search->replaceAll();
                turn();
                ReturnToEventLoop();
            });
        state.counters["first turn ms"] = firstTurnMs;
        state.counters["max gap ms"] = maxGapMs;
        state.counters["gaps over 100 ms"] = longGaps;
        bench.bindingReplaced = true;
        if (replaced != count)
            state.SkipWithError("the binding replaced another number");
    });
    // A program's own replace-all: one QTextCursor edit block over the same
    // occurrences, found beforehand (untimed), the window frozen until it ends.
    const std::string bare = "ReplaceAll/frozen edit block/" + c.name + "/" + bench.kind.name;
    Register(bare, IterationsFor(bench.kind, 4), [&bench, c, count](benchmark::State& state) {
        TBindingWindow& window = *Use(bench).binding;
        const QString pattern = Decode(c.pattern);
        const QString replacement = Decode(c.replacement);
        std::vector<int> positions;
        int replaced = 0;
        TimeWarm(
            state,
            [&] {
                LoadForReplace(window, bench, c);
                if (positions.empty()) {
                    const QString plain = window.editor->document()->toPlainText();
                    for (qsizetype at = plain.indexOf(pattern); at >= 0;
                         at = plain.indexOf(pattern, at + pattern.size()))
                        positions.push_back(static_cast<int>(at));
                }
            },
            [&] {
                QTextCursor cursor(window.editor->document());
                cursor.beginEditBlock();
                qsizetype shift = 0;
                for (const int at : positions) {
                    cursor.setPosition(static_cast<int>(at + shift));
                    cursor.setPosition(static_cast<int>(at + shift + pattern.size()),
                                       QTextCursor::KeepAnchor);
                    cursor.insertText(replacement);
                    shift += replacement.size() - pattern.size();
                }
                cursor.endEditBlock();
                replaced = static_cast<int>(positions.size());
                ReturnToEventLoop();
            });
        bench.bindingReplaced = true;
        if (replaced != count)
            state.SkipWithError("the edit block replaced another number");
    });
    AddRow("binding, replace all, " + std::to_string(count) +
               " occurrences, the window alive with progress (bare: a QTextCursor edit block over the same "
               "occurrences, the window frozen)",
           bench, name, bare);
}

void RegisterReplaceAll(TTextBench& bench) {
    const TReplaceCase cases[] = {{"1", EndMark, Cp932(u8"終わり")},
                                  {"10^4", SpreadMark, Cp932(u8"%置換%")},
                                  {"one per line", LineMark, "!!"}};
    const int n = IterationsFor(bench.kind, 4);
    for (const TReplaceCase& c : cases) {
        std::string expected = bench.text;
        const int32_t count = StrReplaceAll(expected, c.pattern, c.replacement, true);
        const std::string key = c.name + "/" + bench.kind.name;
        const std::string ours = "ReplaceAll/program/" + key;
        const std::string bare = "ReplaceAll/bare/" + key;
        Register(ours, n, [&bench, c, count](benchmark::State& state) {
            // Loads its own text below.
            TFrameForm& form = *Use(bench).form;
            for (auto _ : state) {
                // Loaded afresh, as the bare widget's text is set afresh: the
                // undo history of the last run goes with it.
                state.PauseTiming();
                LoadWhole(form, bench.folder->Readme());
                Settle();
                state.ResumeTiming();
                if (TFrameFormProbe::ReplaceAllText(form, c.pattern, c.replacement) != count)
                    state.SkipWithError("ReplaceAllText replaced another number");
                ReturnToEventLoop();
            }
            bench.formReplaced = true;
        });
        Register(bare, n, [&bench, c](benchmark::State& state) {
            QPlainTextEdit& edit = *Use(bench).bare;
            for (auto _ : state) {
                state.PauseTiming();
                std::string text = bench.text;
                Settle();
                state.ResumeTiming();
                StrReplaceAll(text, c.pattern, c.replacement, true);
                edit.setPlainText(Decode(text));
                ReturnToEventLoop();
            }
            bench.bareReplaced = true;
        });
        AddRow("replace all, " + std::to_string(count) + " occurrences", bench, ours, bare);

        // The memo's replacement is one undoable step; so is this bare one.
        const std::string undoable = "ReplaceAll/bare undoable/" + key;
        Register(undoable, n, [&bench, c](benchmark::State& state) {
            QPlainTextEdit& edit = *Use(bench).bare;
            for (auto _ : state) {
                state.PauseTiming();
                std::string text = bench.text;
                edit.setPlainText(Decode(bench.text));
                Settle();
                state.ResumeTiming();
                StrReplaceAll(text, c.pattern, c.replacement, true);
                QTextCursor cursor(edit.document());
                cursor.select(QTextCursor::Document);
                cursor.insertText(Decode(text));
                ReturnToEventLoop();
            }
            bench.bareReplaced = true;
        });
        AddRow("replace all, " + std::to_string(count) +
                   " occurrences (bare: select all and insert, undoable)",
               bench, ours, undoable);

        // Set afresh, as the bare widget's text is: the undo history of the
        // last run goes with it. The binding has read the text before, as the
        // memo has when it loads it.
        const std::string binding = "ReplaceAll/binding/" + key;
        Register(binding, n, [&bench, c, count](benchmark::State& state) {
            TBindingWindow& window = *Use(bench).binding;
            const int replaced = TimeReplaceAll(state, window, bench, c);
            bench.bindingReplaced = true;
            if (replaced != count)
                state.SkipWithError("the binding replaced another number");
        });
        AddRow("binding, replace all, " + std::to_string(count) +
                   " occurrences (bare: select all and insert, undoable)",
               bench, binding, undoable);
        if (c.pattern == LineMark && !bench.kind.oneLine && bench.kind.megabytes >= 8)
            RegisterLongReplaceAll(bench, c, count);
    }
    if (!bench.kind.oneLine && bench.kind.megabytes >= 8) {
        const TReplaceCase many{"10^5", ManyMark, "*++*"};
        std::string expected = bench.text;
        RegisterLongReplaceAll(bench, many, StrReplaceAll(expected, many.pattern, many.replacement, true));
    }
}

// Typing with highlightAll on, next to the same with it off: TypedKeys
// keys in the middle of the text, each followed by a turn of the event loop
// as a user's key is (the marks follow there, and the view is painted).
// Untimed, the keys typed are taken back and the caret put in the middle again.
constexpr int TypedKeys = 200;

void TimeTyping(benchmark::State& state, TBindingWindow& window, bool highlight) {
    QPlainTextEdit* editor = window.editor;
    window.search->setFindText(QStringLiteral("search"));
    window.search->setHighlightAll(highlight);
    int typedAt = -1;
    TimeWarm(
        state,
        [&] {
            if (typedAt >= 0) {
                QTextCursor typed(editor->document());
                typed.setPosition(typedAt);
                typed.setPosition(typedAt + TypedKeys, QTextCursor::KeepAnchor);
                typed.removeSelectedText();
            }
            QTextDocument* document = editor->document();
            const QTextCursor middle(document->findBlockByNumber(document->blockCount() / 2));
            editor->setTextCursor(middle);
            editor->centerCursor();
            typedAt = middle.position();
            QCoreApplication::processEvents();
        },
        [&] {
            for (int i = 0; i < TypedKeys; ++i) {
                QTest::keyClick(editor, 'x');
                QCoreApplication::processEvents();
            }
        });
    QTextCursor typed(editor->document());
    typed.setPosition(typedAt);
    typed.setPosition(typedAt + TypedKeys, QTextCursor::KeepAnchor);
    typed.removeSelectedText();
    window.search->setHighlightAll(false);
}

void RegisterTyping(TTextBench& bench) {
    const std::string ours = "Typing/binding, highlight all/" + bench.kind.name;
    const std::string bare = "Typing/binding, highlight all off/" + bench.kind.name;
    for (const bool highlight : {true, false})
        Register(highlight ? ours : bare, 3, [&bench, highlight](benchmark::State& state) {
            TimeTyping(state, Use(bench).Binding(), highlight);
        });
    AddRow("binding, 200 keys typed mid-text with highlightAll on (bare: the same with it off)", bench, ours,
           bare);
}

// Painting one line of LongLineCharacters characters shown without
// wrapping, with highlightAll on for "a" (dozens of occurrences in view),
// next to the same with it off: a repaint, and a step sideways by a page
// and its paint. Qt lays out and draws the whole line for every paint; the
// marks should add little to that at any length.
constexpr int LongLineCharacters = 2'000'000;
const std::string LongLineName = "2,000,000 characters, one line";

std::unique_ptr<TBindingWindow> longLineWindow;

TBindingWindow& LongLineWindow() {
    if (!longLineWindow) {
        std::string line;
        line.reserve(LongLineCharacters + 16);
        std::mt19937 random(Seed);
        const char* const words[] = {"search ", "dialog ", "banana ", "the ", "of ", "value ", "aria "};
        while (line.size() < LongLineCharacters)
            line += words[random() % std::size(words)];
        line.resize(LongLineCharacters);
        longLineWindow = StartBinding(QString::fromLatin1(line), MemoBounds);
        longLineWindow->search->setFindText(QStringLiteral("a"));
    }
    return *longLineWindow;
}

void TimeLongLine(benchmark::State& state, bool highlight, bool scroll) {
    TBindingWindow& window = LongLineWindow();
    QScrollBar* bar = window.editor->horizontalScrollBar();
    window.search->setHighlightAll(highlight);
    TimeWarm(
        state,
        [&] {
            bar->setValue(bar->maximum() / 2);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        },
        [&] {
            // The paint that the step asks for, at once: the marks follow in it.
            if (scroll)
                bar->setValue(bar->value() + bar->pageStep());
            window.editor->viewport()->repaint();
        });
    window.search->setHighlightAll(false);
}

void RunLongLine(benchmark::BenchmarkReporter& reporter) {
    for (const bool scroll : {false, true}) {
        const std::string what = scroll ? "LongLineScroll" : "LongLineRepaint";
        const std::string ours = what + "/binding, highlight all/" + LongLineName;
        const std::string bare = what + "/binding, highlight all off/" + LongLineName;
        for (const bool highlight : {true, false})
            Register(highlight ? ours : bare, 2, [highlight, scroll](benchmark::State& state) {
                TimeLongLine(state, highlight, scroll);
            });
        rows.push_back({scroll
                            ? "binding, a page sideways in the middle of one long line with highlightAll on "
                              "for \"a\" (bare: the same with it off)"
                            : "binding, a repaint of the middle of one long line with highlightAll on for "
                              "\"a\" (bare: the same with it off)",
                        LongLineName, ours, bare, static_cast<size_t>(LongLineCharacters)});
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
    longLineWindow.reset();
}

void RegisterCaretPaths(TTextBench& bench) {
    const std::string showOurs = "ShowSearchResult/program/" + bench.kind.name;
    const std::string showBare = "ShowSearchResult/bare/" + bench.kind.name;
    Register(showOurs, 0, [&bench](benchmark::State& state) {
        TFrameForm& form = Use(bench).Form();
        form.Memo1->SetSelStart(form.Memo1->TextLength());
        TFrameFormProbe::Prepare(form, EndMark, form.Memo1->TextLength(), true);
        for (auto _ : state)
            TFrameFormProbe::ShowSearchResult(form);
    });
    Register(showBare, 0, [&bench](benchmark::State& state) {
        QPlainTextEdit& edit = Use(bench).Bare();
        QTextCursor cursor = edit.textCursor();
        cursor.movePosition(QTextCursor::End);
        edit.setTextCursor(cursor);
        for (auto _ : state) {
            const QTextCursor at = edit.textCursor();
            benchmark::DoNotOptimize(at.blockNumber() + at.positionInBlock());
        }
    });
    AddRow("ShowSearchResult at the end (bare: block and column of the Qt cursor)", bench, showOurs,
           showBare);

    const std::string pickOurs = "PickFindText/program/" + bench.kind.name;
    const std::string pickBare = "PickFindText/bare/" + bench.kind.name;
    Register(pickOurs, 0, [&bench](benchmark::State& state) {
        TFrameForm& form = Use(bench).Form();
        // PickFindText leaves the caret where it is.
        form.Memo1->SetSelStart(static_cast<int32_t>(bench.text.rfind(EndMark)));
        for (auto _ : state)
            TFrameFormProbe::PickFindText(form);
    });
    Register(pickBare, 0, [&bench](benchmark::State& state) {
        QPlainTextEdit& edit = Use(bench).Bare();
        // The widget keeps CR LF as one break: a position counts it once.
        const QString before = Decode(bench.text.substr(0, bench.text.rfind(EndMark)));
        const int position = static_cast<int>(before.size() - before.count(QStringLiteral("\r\n")));
        for (auto _ : state) {
            QTextCursor cursor = edit.textCursor();
            cursor.setPosition(position);
            cursor.select(QTextCursor::WordUnderCursor);
            benchmark::DoNotOptimize(cursor.selectedText().size());
        }
    });
    AddRow("PickFindText near the end (bare: word under the Qt cursor)", bench, pickOurs, pickBare);
}

// ---- Start-up and peak memory, in processes of their own ----------------
//
// A fresh process for each start: in one process, whichever side runs later
// finds the memory the other freed and is spared the page faults.

constexpr int StartRounds = 3;

double PeakMemoryMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Child: starts the program or the bare widget on the folder's Readme.txt
// and prints the CPU seconds from before its window is made until the whole
// text is in, its peak resident memory in MiB, and the CPU seconds until
// its window is shown (the program shows it before its text is all in).
int MeasureStart(const std::string& side, const std::string& folder) {
    const std::filesystem::path dir(folder);
    const double start = ProcessCpuSeconds();
    double shown = 0;
    if (side == "program") {
        Application->SetExeName((dir / "searchdialogs").string());
        auto* form = new TFrameForm(Application);
        form->Show();
        (void)QTest::qWaitForWindowExposed(form->Widget());
        shown = ProcessCpuSeconds() - start;
        (void)form->Memo1->Text();
    } else if (side == "bare") {
        static auto edit = StartBare((dir / "Readme.txt").string());
    }
    const double whole = ProcessCpuSeconds() - start;
    std::cout << whole << " " << PeakMemoryMB() << " " << (side == "program" ? shown : whole) << "\n";
    std::cout.flush();
    std::_Exit(0);
}

// The least time and memory of a few starts of each side, the sides taking
// turns.
void MeasureStartsOf(TTextBench& bench, const std::string& self) {
    const std::string& name = bench.kind.name;
    for (int round = 0; round < StartRounds; ++round) {
        for (const std::string side : {"program", "bare", "empty"}) {
            if (side == "empty" && round > 0)
                continue;
            const std::string command = self + " --start=" + side + " " + bench.folder->Folder.string();
            FILE* pipe = popen(command.c_str(), "r");
            double cpu = 0, mb = 0, shown = 0;
            if (!pipe || std::fscanf(pipe, "%lf %lf %lf", &cpu, &mb, &shown) != 3)
                cpu = mb = shown = 0;
            if (pipe)
                pclose(pipe);
            const std::string key = name + "/" + side;
            memoryMB[key] = round == 0 ? mb : std::min(memoryMB[key], mb);
            const std::string timeKey = "StartUp/" + side + "/" + name;
            seconds[timeKey] = round == 0 ? cpu : std::min(seconds[timeKey], cpu);
            const std::string shownKey = "Shown/" + side + "/" + name;
            seconds[shownKey] = round == 0 ? shown : std::min(seconds[shownKey], shown);
        }
    }
    rows.insert(rows.begin(), {"start-up until the whole text is in (fresh processes)", name,
                               "StartUp/program/" + name, "StartUp/bare/" + name, bench.text.size()});
    rows.insert(rows.begin(), {"start-up until the window is shown (fresh processes)", name,
                               "Shown/program/" + name, "Shown/bare/" + name, bench.text.size()});
}

// ---- Output --------------------------------------------------------------

std::string Fixed(double value, int decimals) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

std::string Milliseconds(double s) {
    const double ms = s * 1e3;
    return Fixed(ms, ms < 1 ? 3 : ms < 100 ? 1 : 0);
}

void WriteTable(std::ostream& out) {
    out << "| path | text | ours ms | bare ms | ours/bare | ours MB/s | growth 8→64 MB |\n"
        << "|---|---|--:|--:|--:|--:|--:|\n";
    std::map<std::string, double> by8;
    for (const TRow& row : rows)
        if (row.text == "8 MB" && seconds.count(row.ours))
            by8[row.path] = seconds[row.ours];
    for (const TRow& row : rows) {
        if (!seconds.count(row.ours) || !seconds.count(row.bare))
            continue;
        const double ours = seconds[row.ours], bare = seconds[row.bare];
        std::string growth = "";
        if (row.text == "64 MB" && by8.count(row.path) && by8[row.path] > 0)
            growth = Fixed(ours / by8[row.path], 1) + "×";
        out << "| " << row.path << " | " << row.text << " | " << Milliseconds(ours) << " | "
            << Milliseconds(bare) << " | " << Fixed(ours / bare, 2) << " | "
            << Fixed(static_cast<double>(row.bytes) / ours / BytesPerMB, 0) << " | " << growth << " |\n";
    }
    if (memoryMB.empty())
        return;
    out << "\n| peak memory (VmHWM) | text | program MiB | bare widget MiB | program/bare | Qt alone MiB |\n"
        << "|---|---|--:|--:|--:|--:|\n";
    for (const auto& bench : benches) {
        const std::string& name = bench->kind.name;
        if (!memoryMB.count(name + "/program"))
            continue;
        const double ours = memoryMB[name + "/program"], bare = memoryMB[name + "/bare"];
        out << "| start-up | " << name << " | " << Fixed(ours, 0) << " | " << Fixed(bare, 0) << " | "
            << Fixed(bare > 0 ? ours / bare : 0, 2) << " | " << Fixed(memoryMB[name + "/empty"], 0) << " |\n";
    }
}

std::vector<size_t> ParseSizes(const std::string& list) {
    std::vector<size_t> sizes;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        sizes.push_back(std::stoul(item));
    return sizes;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string tablePath;
    std::vector<size_t> sizes = {1, 8, 64};
    bool oneLine = true;
    bool measureStarts = true;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--table=", 0) == 0)
            tablePath = arg.substr(8);
        else if (arg.rfind("--sizes=", 0) == 0)
            sizes = ParseSizes(arg.substr(8)), oneLine = false;
        else if (arg == "--no-starts")
            measureStarts = false;
        else if (arg.rfind("--start=", 0) == 0 && i + 1 < argc) {
            QApplication app(argc, argv);
            return MeasureStart(arg.substr(8), argv[i + 1]);
        } else
            rest.push_back(argv[i]);
    }
    // Repetitions of the benchmarks of one text take turns, so that a slow
    // spell of the shared machine falls on both sides of a row alike.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(rest.begin(), rest.end(), [](const char* arg) {
            return std::string_view(arg).rfind("--benchmark_enable_random_interleaving", 0) == 0;
        }))
        rest.push_back(interleave.data());
    int restCount = static_cast<int>(rest.size());
    QApplication app(restCount, rest.data());
    benchmark::Initialize(&restCount, rest.data());

    std::vector<TTextKind> kinds;
    for (const size_t mb : sizes)
        kinds.push_back({std::to_string(mb) + " MB", mb, false});
    if (oneLine)
        kinds.push_back({"8 MB, one line", 8, true});

    // The first window of a process looks its fonts up and builds the
    // codec's tables: done once here, for both sides, before anything is timed.
    {
        const TProgramFolder warmUp(Generate({"warm-up", 1, false}));
        delete StartProgram(warmUp);
        StartBare(warmUp.Readme()).reset();
    }

    // One text at a time: its benchmarks are registered and run together,
    // so that their repetitions can be interleaved without opening the
    // texts' windows again and again.
    TTableReporter reporter;
    for (const TTextKind& kind : kinds) {
        auto bench = std::make_unique<TTextBench>();
        bench->kind = kind;
        bench->text = Generate(kind);
        bench->folder = std::make_unique<TProgramFolder>(bench->text);
        RegisterSearches(*bench);
        // In one line of megabytes every match shown costs Qt a layout of
        // the line up to it; a run of them would take hours.
        if (!kind.oneLine)
            RegisterRun(*bench);
        RegisterReplaceAll(*bench);
        if (!kind.oneLine && kind.megabytes >= 8)
            RegisterCount(*bench);
        RegisterCaretPaths(*bench);
        if (!kind.oneLine)
            RegisterTyping(*bench);
        if (!kind.oneLine && kind.megabytes <= 8) {
            bench->utf8Text = Generate(kind, Utf8Words());
            RegisterUtf8(*bench);
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::ClearRegisteredBenchmarks();
        bench->Close();
        openBench = nullptr;
        benches.push_back(std::move(bench));
    }
    RunLongLine(reporter);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    if (measureStarts)
        for (auto it = benches.rbegin(); it != benches.rend(); ++it)
            MeasureStartsOf(**it, self);

    std::cout << "\n";
    WriteTable(std::cout);
    if (!tablePath.empty()) {
        std::ofstream out(tablePath);
        out << "# The program on large texts: speed and memory\n\n"
            << "Generated by `scripts/bench.sh` (Release build, offscreen, one run on a shared machine). "
               "Texts: generated code page 932 (Japanese and ASCII, CR LF lines; one variant is a single "
               "line). Times are CPU milliseconds per operation of the one thread; MB/s counts 10^6 bytes "
               "of text per second. Each path is measured next to its bare counterpart in the same run. "
               "The bare widget has the memo's font, scroll bars and size. Before each timed iteration, "
               "untimed, everything waiting is delivered and painted, so that no iteration inherits what "
               "the earlier ones left unpainted or queued; within an iteration only posted calls are "
               "delivered, on both sides alike, and nothing is painted. The repetitions of one text's "
               "benchmarks take turns in a random order, so that a slow spell of the machine falls on both "
               "sides of a row alike; the table shows the least of them.\n\n";
        WriteTable(out);
        std::cout << "Table written to " << tablePath << "\n";
    }
    benches.clear();
    Application->DestroyComponents();
    benchmark::Shutdown();
    return 0;
}

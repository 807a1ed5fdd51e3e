// StrSearch, StrSearchBack and StrReplaceAll over about 32 MB of generated
// code page 932 text, side by side with std::boyer_moore_horspool_searcher,
// std::search (std::find_end backwards) and glibc's memmem on the same
// inputs. Every method's result is checked against the others before
// anything is timed.
//
//   bench_routines [--table=FILE] [benchmark flags]
//
// --table writes a markdown table of MB/s (10^6 bytes of text per CPU second)
// and ratios to FILE.
#include "codepage/CodePage.h"
#include "codepage/Cp932Codec.h"
#include "text/ToolBox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string_view>
#include <vector>

using namespace sd;

namespace {

constexpr size_t kCorpusBytes = size_t{32} << 20;
constexpr uint32_t kCorpusSeed = 932;
constexpr int kPatternLengths[] = {1, 2, 4, 8, 16, 32, 64};
constexpr int kLongestPattern = 64;
constexpr double kBytesPerMB = 1e6;

// Bytes that the generated text never holds (below 0x40, so not even as the
// second byte of a character): a pattern carrying one of them
// occurs only where it was planted, or nowhere.
constexpr char kForwardMark = '#';
constexpr char kBackwardMark = '$';
constexpr char kAbsentMark = '!';
constexpr char kReplaceMark = '%';

// Where the planted patterns go: the forward one near the end, the backward
// one near the start, so that either search crosses almost the whole text.
constexpr size_t kPlantFraction = 32;
constexpr int kFewOccurrences = 16;

std::string MakeCorpus() {
    const std::vector<std::string> japanese = {
        Cp932(u8"検索"),     Cp932(u8"置換"), Cp932(u8"ダイアログ"), Cp932(u8"テキスト"), Cp932(u8"文字列"),
        Cp932(u8"の"),       Cp932(u8"を"),   Cp932(u8"は"),         Cp932(u8"です。"),   Cp932(u8"ます、"),
        Cp932(u8"ファイル"), Cp932(u8"次"),   Cp932(u8"前"),         Cp932(u8"全角"),     Cp932(u8"半角"),
        Cp932(u8"確認"),     Cp932(u8"設定"), Cp932(u8"表示"),       Cp932(u8"大文字"),   Cp932(u8"小文字"),
        Cp932(u8"区別"),     Cp932(u8"する"), Cp932(u8"ｶﾀｶﾅ"),       Cp932(u8"履歴"),     Cp932(u8"方向")};
    const std::vector<std::string> ascii = {"search", "Replace", "dialog", "TEXT", "the",  "of",   "and",
                                            "value",  "2024",    "x=1;",   "Find", "next", "Memo1"};
    std::mt19937 random(kCorpusSeed);
    std::string corpus;
    corpus.reserve(kCorpusBytes + 256);
    while (corpus.size() < kCorpusBytes) {
        const unsigned words = 4 + random() % 12;
        for (unsigned w = 0; w < words; ++w) {
            if (random() % 3 == 0) {
                corpus += ' ';
                corpus += ascii[random() % ascii.size()];
                corpus += ' ';
            } else {
                corpus += japanese[random() % japanese.size()];
            }
        }
        corpus += "\r\n";
    }
    return corpus;
}

// A pattern of the given length cut from a phrase like the text, with one
// mark byte in its middle.
std::string MarkedPattern(int length, char mark) {
    static const std::string phrase =
        Cp932(u8"全角と半角の検索ダイアログ search and replace テキストを確認する Find next 次を検索");
    std::string pattern = phrase.substr(0, static_cast<size_t>(length));
    pattern[pattern.size() / 2] = mark;
    return pattern;
}

// Overwrites the text at the first line start at or after offset; returns
// the 1-based position.
int64_t Plant(std::string& corpus, size_t offset, const std::string& piece) {
    const size_t lineStart = corpus.find("\r\n", offset) + 2;
    corpus.replace(lineStart, piece.size(), piece);
    return static_cast<int64_t>(lineStart) + 1;
}

struct TFoldedEqual {
    bool operator()(char a, char b) const { return UpCase(a) == UpCase(b); }
};
struct TFoldedHash {
    size_t operator()(char c) const { return std::hash<char>()(UpCase(c)); }
};

enum class TMethod { Ours, Horspool, StdSearch, Memmem };
const char* const kMethodNames[] = {"ours", "horspool", "std", "memmem"};

// 1-based start of the first or last occurrence, 0 when none.
int64_t Search(TMethod method, bool forward, const std::string& pattern, const std::string& text,
               bool matchCase) {
    const auto position = [&text](auto hit) { return hit == text.end() ? 0 : hit - text.begin() + 1; };
    const auto backPosition = [&text, &pattern](auto hit) {
        return hit == text.rend() ? 0
                                  : static_cast<int64_t>(text.size()) - (hit - text.rbegin()) -
                                        static_cast<int64_t>(pattern.size()) + 1;
    };
    switch (method) {
    case TMethod::Ours:
        return forward ? StrSearch(pattern, text, matchCase) : StrSearchBack(pattern, text, matchCase);
    case TMethod::Horspool:
        if (forward)
            return matchCase
                       ? position(
                             std::search(text.begin(), text.end(),
                                         std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end())))
                       : position(
                             std::search(text.begin(), text.end(),
                                         std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end(),
                                                                            TFoldedHash(), TFoldedEqual())));
        return matchCase
                   ? backPosition(
                         std::search(text.rbegin(), text.rend(),
                                     std::boyer_moore_horspool_searcher(pattern.rbegin(), pattern.rend())))
                   : backPosition(
                         std::search(text.rbegin(), text.rend(),
                                     std::boyer_moore_horspool_searcher(pattern.rbegin(), pattern.rend(),
                                                                        TFoldedHash(), TFoldedEqual())));
    case TMethod::StdSearch:
        if (forward)
            return matchCase ? position(std::search(text.begin(), text.end(), pattern.begin(), pattern.end()))
                             : position(std::search(text.begin(), text.end(), pattern.begin(), pattern.end(),
                                                    TFoldedEqual()));
        {
            const auto hit =
                matchCase
                    ? std::find_end(text.begin(), text.end(), pattern.begin(), pattern.end())
                    : std::find_end(text.begin(), text.end(), pattern.begin(), pattern.end(), TFoldedEqual());
            return position(hit);
        }
    case TMethod::Memmem: {
        const void* hit = memmem(text.data(), text.size(), pattern.data(), pattern.size());
        return hit ? static_cast<const char*>(hit) - text.data() + 1 : 0;
    }
    }
    return 0;
}

// Replace-all by any method: the same loop as StrReplaceAll, with the
// method finding each occurrence in the rest of the text.
int32_t ReplaceAll(TMethod method, std::string& target, const std::string& pattern,
                   const std::string& replacement, bool matchCase) {
    if (method == TMethod::Ours)
        return StrReplaceAll(target, pattern, replacement, matchCase);
    const std::string_view source(target);
    std::string result;
    int32_t count = 0;
    size_t from = 0;
    for (;;) {
        const std::string_view rest = source.substr(from);
        size_t hit;
        if (method == TMethod::Memmem) {
            const void* p = memmem(rest.data(), rest.size(), pattern.data(), pattern.size());
            hit = p ? static_cast<size_t>(static_cast<const char*>(p) - rest.data()) : rest.size();
        } else if (method == TMethod::Horspool) {
            hit = static_cast<size_t>(
                (matchCase ? std::search(rest.begin(), rest.end(),
                                         std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end()))
                           : std::search(rest.begin(), rest.end(),
                                         std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end(),
                                                                            TFoldedHash(), TFoldedEqual()))) -
                rest.begin());
        } else {
            hit = static_cast<size_t>(
                (matchCase ? std::search(rest.begin(), rest.end(), pattern.begin(), pattern.end())
                           : std::search(rest.begin(), rest.end(), pattern.begin(), pattern.end(),
                                         TFoldedEqual())) -
                rest.begin());
        }
        if (hit + pattern.size() > rest.size())
            break;
        if (count == 0)
            result.reserve(source.size());
        result.append(rest.substr(0, hit));
        result.append(replacement);
        from += hit + pattern.size();
        ++count;
    }
    if (count > 0) {
        result.append(source.substr(from));
        target = std::move(result);
    }
    return count;
}

std::vector<TMethod> MethodsFor(bool forward, bool matchCase) {
    std::vector<TMethod> methods = {TMethod::Ours, TMethod::Horspool, TMethod::StdSearch};
    if (forward && matchCase)
        methods.push_back(TMethod::Memmem);
    return methods;
}

// One row of the table: one input, several methods.
struct TRow {
    std::string routine;
    std::string caseName;
    std::string occurrence;
    std::string pattern;
    std::vector<TMethod> methods;
};

struct TResults {
    std::vector<TRow> rows;
    std::map<std::string, double> megabytesPerSecond; // by benchmark name
    size_t textBytes = 0;
};

TResults results;

// Where each planted search pattern begins, 1-based.
std::map<std::string, int64_t> planted;

std::string BenchmarkName(const TRow& row, TMethod method) {
    return row.routine + "/" + row.caseName + "/" + row.occurrence + "/" + row.pattern + "/" +
           kMethodNames[static_cast<int>(method)];
}

class TTableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.cpu_accumulated_time > 0)
                results.megabytesPerSecond[run.run_name.function_name] =
                    static_cast<double>(results.textBytes) * static_cast<double>(run.iterations) /
                    run.cpu_accumulated_time / kBytesPerMB;
    }
};

std::string PrintableLength(const std::string& pattern) {
    return std::to_string(pattern.size());
}

bool RegisterSearches(const std::string& corpus) {
    for (const bool forward : {true, false}) {
        for (const bool matchCase : {true, false}) {
            for (const bool present : {true, false}) {
                for (const int length : kPatternLengths) {
                    const std::string pattern = MarkedPattern(length, !present  ? kAbsentMark
                                                                      : forward ? kForwardMark
                                                                                : kBackwardMark);
                    TRow row{forward ? "StrSearch" : "StrSearchBack", matchCase ? "exact" : "folded",
                             present ? (forward ? "near end" : "near start") : "absent",
                             std::to_string(length), MethodsFor(forward, matchCase)};
                    const int64_t expected = Search(TMethod::Ours, forward, pattern, corpus, matchCase);
                    if (expected != (present ? planted[pattern] : 0))
                        return std::cerr << "planted pattern not found where planted: "
                                         << BenchmarkName(row, TMethod::Ours) << "\n",
                               false;
                    for (const TMethod method : row.methods) {
                        const int64_t got = Search(method, forward, pattern, corpus, matchCase);
                        if (got != expected)
                            return std::cerr << BenchmarkName(row, method) << " gives " << got << ", ours "
                                             << expected << "\n",
                                   false;
                        benchmark::RegisterBenchmark(BenchmarkName(row, method).c_str(), [=, &corpus](
                                                                                             benchmark::State&
                                                                                                 state) {
                            for (auto _ : state)
                                benchmark::DoNotOptimize(Search(method, forward, pattern, corpus, matchCase));
                        })->Unit(benchmark::kMillisecond);
                    }
                    results.rows.push_back(row);
                }
            }
        }
    }
    return true;
}

bool RegisterReplacements(const std::string& corpus, const std::string& fewPattern) {
    struct TCase {
        std::string occurrence;
        std::string pattern;
        std::string replacement;
    };
    const TCase cases[] = {{"few (" + std::to_string(kFewOccurrences) + ")", fewPattern, Cp932(u8"置換済み")},
                           {"very many", Cp932(u8"の"), Cp932(u8"ノ")}};
    for (const TCase& c : cases) {
        for (const bool matchCase : {true, false}) {
            TRow row{"StrReplaceAll", matchCase ? "exact" : "folded", c.occurrence,
                     PrintableLength(c.pattern), MethodsFor(true, matchCase)};
            std::string expected = corpus;
            const int32_t count = ReplaceAll(TMethod::Ours, expected, c.pattern, c.replacement, matchCase);
            row.occurrence += c.occurrence == "very many" ? " (" + std::to_string(count) + ")" : "";
            for (const TMethod method : row.methods) {
                std::string target = corpus;
                if (ReplaceAll(method, target, c.pattern, c.replacement, matchCase) != count ||
                    target != expected)
                    return std::cerr << BenchmarkName(row, method) << " differs from ours\n", false;
                benchmark::RegisterBenchmark(
                    BenchmarkName(row, method).c_str(),
                    [=, &corpus](benchmark::State& state) {
                        for (auto _ : state) {
                            state.PauseTiming();
                            std::string target = corpus;
                            state.ResumeTiming();
                            benchmark::DoNotOptimize(
                                ReplaceAll(method, target, c.pattern, c.replacement, matchCase));
                        }
                    })
                    ->Unit(benchmark::kMillisecond);
            }
            results.rows.push_back(row);
        }
    }
    return true;
}

void WriteTable(const std::string& path) {
    std::ofstream out(path);
    out << "# Search routines: speed\n\n"
        << "Generated by `scripts/bench.sh` (Release build, one run). Text: " << results.textBytes
        << " bytes of generated code page 932 text (Japanese and ASCII, CR LF lines). Figures are MB/s (10^6 "
           "bytes "
           "of text per second of CPU time, since the machine is shared); the ratios are ours divided by the "
           "other. `horspool` is "
           "`std::boyer_moore_horspool_searcher` (over reverse iterators backwards), `std` is `std::search` "
           "(`std::find_end` backwards), `memmem` is glibc's (exact forward search only). Folded: "
           "`MatchCase` false; "
           "the std searchers get a case-folding predicate and hash. Backward searches find a pattern "
           "planted near "
           "the start, forward ones one planted near the end, so both cross almost the whole text. "
           "`StrReplaceAll` is bounded by building its 32 MB result, for every method alike: a fresh 32 MB "
           "buffer "
           "costs about 130 ms of page faults on the machine measured.\n\n"
        << "| routine | case | occurrence | m | ours | horspool | std | memmem | ours/horspool | ours/std | "
           "ours/memmem "
           "|\n"
        << "|---|---|---|--:|--:|--:|--:|--:|--:|--:|--:|\n";
    const auto figure = [](const TRow& row, TMethod method) -> double {
        if (std::find(row.methods.begin(), row.methods.end(), method) == row.methods.end())
            return 0;
        const auto it = results.megabytesPerSecond.find(BenchmarkName(row, method));
        return it == results.megabytesPerSecond.end() ? 0 : it->second;
    };
    const auto cell = [](double value, int decimals) {
        if (value <= 0)
            return std::string("–");
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return std::string(buffer);
    };
    for (const TRow& row : results.rows) {
        const double ours = figure(row, TMethod::Ours);
        if (ours <= 0)
            continue;
        out << "| " << row.routine << " | " << row.caseName << " | " << row.occurrence << " | "
            << row.pattern;
        for (const TMethod method : {TMethod::Ours, TMethod::Horspool, TMethod::StdSearch, TMethod::Memmem})
            out << " | " << cell(figure(row, method), 0);
        for (const TMethod method : {TMethod::Horspool, TMethod::StdSearch, TMethod::Memmem}) {
            const double other = figure(row, method);
            out << " | " << cell(other > 0 ? ours / other : 0, 2);
        }
        out << " |\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string tablePath;
    const std::string tableFlag = "--table=";
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], tableFlag.c_str(), tableFlag.size()) == 0)
            tablePath = argv[i] + tableFlag.size();
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;

    std::string corpus = MakeCorpus();
    for (const int length : kPatternLengths) {
        const std::string forward = MarkedPattern(length, kForwardMark);
        const std::string backward = MarkedPattern(length, kBackwardMark);
        planted[forward] =
            Plant(corpus, corpus.size() - corpus.size() / kPlantFraction + static_cast<size_t>(length) * 1000,
                  forward);
        // Backwards the shortest pattern, a piece of every other, must lie last.
        planted[backward] = Plant(
            corpus, corpus.size() / kPlantFraction + static_cast<size_t>(kLongestPattern - length) * 1000,
            backward);
    }
    const std::string fewPattern = kReplaceMark + Cp932(u8"置換対象") + kReplaceMark;
    for (int i = 0; i < kFewOccurrences; ++i)
        Plant(corpus, corpus.size() / kFewOccurrences * static_cast<size_t>(i) + 500, fewPattern);
    results.textBytes = corpus.size();

    if (!RegisterSearches(corpus) || !RegisterReplacements(corpus, fewPattern))
        return 1;
    std::cout << "All methods agree on every input.\n";
    TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!tablePath.empty())
        WriteTable(tablePath);
    return 0;
}

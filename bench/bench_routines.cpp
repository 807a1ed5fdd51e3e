// StrSearch, StrSearchBack and StrReplaceAll over about 32 MB of generated
// code page 932 text, side by side with a plain transcription of their own
// algorithm, std::boyer_moore_horspool_searcher, std::search (std::find_end
// backwards) and glibc's memmem on the same inputs. Every method's result is
// checked against the others before anything is timed.
//
//   bench_routines [--table=FILE] [benchmark flags]
//
// --table writes a markdown table of MB/s (10^6 bytes of text per CPU second)
// and ratios to FILE; with --benchmark_repetitions=N each figure is the best
// of the N (add --benchmark_enable_random_interleaving=true to spread them).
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

constexpr size_t CorpusBytes = size_t{32} << 20;
constexpr uint32_t CorpusSeed = 932;
constexpr int PatternLengths[] = {1, 2, 4, 8, 12, 16, 24, 32, 64};
constexpr int LongestPattern = 64;
constexpr double BytesPerMB = 1e6;

// Bytes that the generated text never holds (below 0x40, so not even as the
// second byte of a character): a pattern carrying one of them
// occurs only where it was planted, or nowhere.
constexpr char ForwardMark = '#';
constexpr char BackwardMark = '$';
constexpr char ReplaceMark = '%';

// Capitals in an order that no word of the text has, folded or not: the
// absent pattern. Their bytes still turn up as second bytes of characters.
constexpr std::string_view AbsentLetters = "QWERTYUIOPASDFGHJKLZXCVBNM";

// Where the planted patterns go: the forward one near the end, the backward
// one near the start, so that either search crosses almost the whole text.
constexpr size_t PlantFraction = 32;
constexpr int FewOccurrences = 16;

// The worst case of comparing from one end and skipping: a text of one byte
// and a pattern of that byte with one other at the end compared last
// (forward b a…a, backward a…a b), where every window compares the whole
// pattern and moves on by one. The transcription of our old algorithm takes
// about 1.5 s for 1 KiB here and grows with m, so it runs only at 1 KiB.
constexpr size_t PeriodicTextBytes = size_t{4} << 20;
constexpr size_t PeriodicPatternLengths[] = {size_t{1} << 10, size_t{16} << 10, size_t{1} << 20};
constexpr size_t LongestTranscribedPeriodic = size_t{1} << 10;

std::string MakeCorpus() {
    const std::vector<std::string> japanese = {
        Cp932(u8"検索"),     Cp932(u8"置換"), Cp932(u8"ダイアログ"), Cp932(u8"テキスト"), Cp932(u8"文字列"),
        Cp932(u8"の"),       Cp932(u8"を"),   Cp932(u8"は"),         Cp932(u8"です。"),   Cp932(u8"ます、"),
        Cp932(u8"ファイル"), Cp932(u8"次"),   Cp932(u8"前"),         Cp932(u8"全角"),     Cp932(u8"半角"),
        Cp932(u8"確認"),     Cp932(u8"設定"), Cp932(u8"表示"),       Cp932(u8"大文字"),   Cp932(u8"小文字"),
        Cp932(u8"区別"),     Cp932(u8"する"), Cp932(u8"ｶﾀｶﾅ"),       Cp932(u8"履歴"),     Cp932(u8"方向")};
    const std::vector<std::string> ascii = {"search", "Replace", "dialog", "TEXT", "the",  "of",   "and",
                                            "value",  "2024",    "x=1;",   "Find", "next", "Memo1"};
    std::mt19937 random(CorpusSeed);
    std::string corpus;
    corpus.reserve(CorpusBytes + 256);
    while (corpus.size() < CorpusBytes) {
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

// The first length bytes of the capitals, repeated as often as needed.
std::string AbsentPattern(int length) {
    std::string pattern;
    while (pattern.size() < static_cast<size_t>(length))
        pattern += AbsentLetters;
    return pattern.substr(0, static_cast<size_t>(length));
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

// The search algorithm that StrSearch and StrSearchBack follow, transcribed
// step by step with the text and pattern counted from 1: compare from one end,
// skip by the byte that ended the comparison, find each skip by scanning the
// pattern with memrchr (forwards) or memchr (backwards). Ours should cost no
// more than this.
namespace transcription {

using TByte = unsigned char;

template <bool Fold> TByte Read(char c) {
    return static_cast<TByte>(Fold ? UpCase(c) : c);
}

// The pattern and the text counted from 1, as the steps count them.
struct TOneBased {
    const TByte* Bytes;
    TByte operator[](int64_t j) const { return Bytes[j - 1]; }
};

// The distance from position j of p to its end, m - j, for the last b in
// p[1..count]; m when there is none.
int64_t SkipToLast(const TByte* p, int64_t count, int64_t m, TByte b) {
    const void* hit = memrchr(p, b, static_cast<size_t>(count));
    return hit ? m - (static_cast<const TByte*>(hit) - p + 1) : m;
}

// The position of the first b in p[from..m], or 0.
int64_t FirstIn(const TByte* p, int64_t from, int64_t m, TByte b) {
    const void* hit = memchr(p + from - 1, b, static_cast<size_t>(m - from + 1));
    return hit ? static_cast<const TByte*>(hit) - p + 1 : 0;
}

template <bool Fold> int64_t Forward(const std::string& pattern, const std::string& text) {
    const int64_t m = static_cast<int64_t>(pattern.size());
    const int64_t n = static_cast<int64_t>(text.size());
    const auto* p = reinterpret_cast<const TByte*>(pattern.data());
    const TOneBased P{p};
    const TOneBased T{reinterpret_cast<const TByte*>(text.data())};
    int64_t e = m;
    while (e <= n) {
        const TByte b = Read<Fold>(static_cast<char>(T[e]));
        if (b != P[m]) {
            e += SkipToLast(p, m - 1, m, b);
            continue;
        }
        int64_t i = e - 1;
        int64_t j = m - 1;
        while (j >= 1 && Read<Fold>(static_cast<char>(T[i])) == P[j]) {
            --i;
            --j;
        }
        if (j == 0)
            return e - m + 1;
        const int64_t k = SkipToLast(p, m, m, Read<Fold>(static_cast<char>(T[i])));
        e = i + k > e ? i + k : e + 1;
    }
    return 0;
}

template <bool Fold> int64_t Backward(const std::string& pattern, const std::string& text) {
    const int64_t m = static_cast<int64_t>(pattern.size());
    const int64_t n = static_cast<int64_t>(text.size());
    const auto* p = reinterpret_cast<const TByte*>(pattern.data());
    const TOneBased P{p};
    const TOneBased T{reinterpret_cast<const TByte*>(text.data())};
    int64_t s = n - m + 1;
    while (s >= 1) {
        const TByte b = Read<Fold>(static_cast<char>(T[s]));
        if (b != P[1]) {
            // Written as a branch: as a conditional move (what the compiler
            // makes of "hit ? j - 1 : m") every step would wait for memchr,
            // two to ten times slower on this text.
            const int64_t hit = FirstIn(p, 2, m, b);
            if (hit == 0) {
                s -= m;
                continue;
            }
            s -= hit - 1;
            continue;
        }
        int64_t i = s + 1;
        int64_t j = 2;
        while (j <= m && Read<Fold>(static_cast<char>(T[i])) == P[j]) {
            ++i;
            ++j;
        }
        if (j > m)
            return s;
        const int64_t hit = FirstIn(p, 1, m, Read<Fold>(static_cast<char>(T[i])));
        const int64_t k = hit ? hit - 1 : m;
        s = i - k < s ? i - k : s - 1;
    }
    return 0;
}

int64_t Search(bool forward, const std::string& pattern, const std::string& text, bool matchCase) {
    if (pattern.empty() || text.empty() || pattern.size() > text.size())
        return 0;
    if (matchCase)
        return forward ? Forward<false>(pattern, text) : Backward<false>(pattern, text);
    const std::string upper = UpperCase(pattern);
    return forward ? Forward<true>(upper, text) : Backward<true>(upper, text);
}

} // namespace transcription

enum class TMethod { Ours, Transcription, Horspool, StdSearch, Memmem };
const char* const MethodNames[] = {"ours", "transcription", "horspool", "std", "memmem"};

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
    case TMethod::Transcription:
        return transcription::Search(forward, pattern, text, matchCase);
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

std::vector<TMethod> MethodsFor(bool forward, bool matchCase, bool replacing = false) {
    std::vector<TMethod> methods = {TMethod::Ours, TMethod::Horspool, TMethod::StdSearch};
    if (!replacing)
        methods.insert(methods.begin() + 1, TMethod::Transcription);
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
    std::map<std::string, double> megabytesPerSecond; // by benchmark name, best run
    std::map<std::string, int> runs;                  // by benchmark name
    int repetitions = 0;
    size_t textBytes = 0;
    std::map<std::string, size_t> otherTextBytes; // by benchmark name, where the text is not the corpus
};

TResults results;

// Where each planted search pattern begins, 1-based.
std::map<std::string, int64_t> planted;

std::string BenchmarkName(const TRow& row, TMethod method) {
    return row.routine + "/" + row.caseName + "/" + row.occurrence + "/" + row.pattern + "/" +
           MethodNames[static_cast<int>(method)];
}

class TTableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        // With --benchmark_repetitions the best repetition counts: on a
        // shared machine the others measure the neighbours.
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.cpu_accumulated_time <= 0)
                continue;
            const auto other = results.otherTextBytes.find(run.run_name.function_name);
            const size_t textBytes =
                other == results.otherTextBytes.end() ? results.textBytes : other->second;
            const double speed = static_cast<double>(textBytes) * static_cast<double>(run.iterations) /
                                 run.cpu_accumulated_time / BytesPerMB;
            double& best = results.megabytesPerSecond[run.run_name.function_name];
            best = std::max(best, speed);
            results.repetitions = std::max(results.repetitions, ++results.runs[run.run_name.function_name]);
        }
    }
};

std::string PrintableLength(const std::string& pattern) {
    return std::to_string(pattern.size());
}

bool RegisterSearches(const std::string& corpus) {
    for (const bool forward : {true, false}) {
        for (const bool matchCase : {true, false}) {
            for (const bool present : {true, false}) {
                for (const int length : PatternLengths) {
                    const std::string pattern = !present ? AbsentPattern(length)
                                                         : MarkedPattern(length, forward ? ForwardMark : BackwardMark);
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
    const TCase cases[] = {{"few (" + std::to_string(FewOccurrences) + ")", fewPattern, Cp932(u8"置換済み")},
                           {"very many", Cp932(u8"の"), Cp932(u8"ノ")}};
    for (const TCase& c : cases) {
        for (const bool matchCase : {true, false}) {
            TRow row{"StrReplaceAll", matchCase ? "exact" : "folded", c.occurrence,
                     PrintableLength(c.pattern), MethodsFor(true, matchCase, true)};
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

// The periodic worst cases: the std searchers are as slow there as the
// transcription, so only ours, memmem (forward, exact) and the transcription
// at the shortest length run.
bool RegisterPeriodicSearches() {
    static const std::string text(PeriodicTextBytes, 'a');
    for (const bool forward : {true, false}) {
        for (const size_t length : PeriodicPatternLengths) {
            std::string pattern(length, 'a');
            (forward ? pattern.front() : pattern.back()) = 'b';
            TRow row{forward ? "StrSearch" : "StrSearchBack",
                     "exact",
                     "periodic, " + std::to_string(PeriodicTextBytes >> 20) + " MiB of a",
                     PrintableLength(pattern),
                     {TMethod::Ours}};
            if (length <= LongestTranscribedPeriodic)
                row.methods.push_back(TMethod::Transcription);
            if (forward)
                row.methods.push_back(TMethod::Memmem);
            for (const TMethod method : row.methods) {
                const int64_t got = Search(method, forward, pattern, text, true);
                if (got != 0)
                    return std::cerr << BenchmarkName(row, method) << " gives " << got << ", not 0\n", false;
                results.otherTextBytes[BenchmarkName(row, method)] = text.size();
                const auto search = [=](benchmark::State& state) {
                    for (auto _ : state)
                        benchmark::DoNotOptimize(Search(method, forward, pattern, text, true));
                };
                benchmark::RegisterBenchmark(BenchmarkName(row, method).c_str(), search)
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
        << "Generated by `scripts/bench.sh` (Release build, best of " << results.repetitions
        << (results.repetitions == 1 ? " run" : " runs, interleaved") << "). Text: " << results.textBytes
        << " bytes of generated code page 932 text (Japanese and ASCII, CR LF lines). Figures are MB/s (10^6 "
           "bytes of text per second of CPU time, since the machine is shared); the ratios are ours divided by "
           "the other, measured side by side in the same run. `transcription` is a plain transcription of the "
           "routines' own algorithm (compare from one end, skip by the byte that ended the comparison, find "
           "each skip by scanning the pattern with `memrchr` forwards and `memchr` backwards). `horspool` is "
           "`std::boyer_moore_horspool_searcher` (over reverse iterators backwards), `std` is `std::search` "
           "(`std::find_end` backwards), `memmem` is glibc's (exact forward search only). Folded: `MatchCase` "
           "false; the std searchers get a case-folding predicate and hash. Present patterns are cut from a "
           "Japanese and ASCII phrase, with a mark byte that the text lacks in their middle, and planted near the "
           "start for backward searches and near the end for forward ones, so that both cross almost the "
           "whole text; absent patterns are ASCII capitals in an order that the text lacks. `StrReplaceAll` is "
           "bounded by building its 32 MB result, for every method alike: a fresh 32 MB buffer costs about "
           "130 ms of page faults on the machine measured.\n\n"
        << "The periodic rows search 4 MiB of `a` (their MB/s count those bytes) for `b` followed by `a` "
           "forwards and for `a` followed by `b` backwards, the worst case of the skip: there the routines "
           "finish with a linear-time search once the skips have cost a few comparisons per byte.\n\n"
        << "| routine | case | occurrence | m | ours | transcription | horspool | std | memmem | "
           "ours/transcription | ours/horspool | ours/std | ours/memmem |\n"
        << "|---|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n";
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
        for (const TMethod method :
             {TMethod::Ours, TMethod::Transcription, TMethod::Horspool, TMethod::StdSearch, TMethod::Memmem})
            out << " | " << cell(figure(row, method), 0);
        for (const TMethod method : {TMethod::Transcription, TMethod::Horspool, TMethod::StdSearch, TMethod::Memmem}) {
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
    for (const int length : PatternLengths) {
        const std::string forward = MarkedPattern(length, ForwardMark);
        const std::string backward = MarkedPattern(length, BackwardMark);
        planted[forward] =
            Plant(corpus, corpus.size() - corpus.size() / PlantFraction + static_cast<size_t>(length) * 1000,
                  forward);
        // Backwards the shortest pattern, a piece of every other, must lie last.
        planted[backward] = Plant(
            corpus, corpus.size() / PlantFraction + static_cast<size_t>(LongestPattern - length) * 1000,
            backward);
    }
    const std::string fewPattern = ReplaceMark + Cp932(u8"置換対象") + ReplaceMark;
    for (int i = 0; i < FewOccurrences; ++i)
        Plant(corpus, corpus.size() / FewOccurrences * static_cast<size_t>(i) + 500, fewPattern);
    results.textBytes = corpus.size();

    if (!RegisterSearches(corpus) || !RegisterReplacements(corpus, fewPattern) || !RegisterPeriodicSearches())
        return 1;
    std::cout << "All methods agree on every input.\n";
    TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!tablePath.empty())
        WriteTable(tablePath);
    return 0;
}

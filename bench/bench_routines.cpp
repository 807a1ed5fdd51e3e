// StrSearch, StrSearchBack and StrReplaceAll over about 32 MB of generated
// text in code page 932 and as much in UTF-8, side by side with a plain
// transcription of their own algorithm, std::boyer_moore_horspool_searcher,
// std::search (std::find_end backwards) and glibc's memmem on the same
// inputs; in UTF-8 with case ignored, which none of those can do, beside
// folding a copy of the text and searching that. Every method's result is
// checked against the others before anything is timed.
//
//   bench_routines [--table=FILE] [benchmark flags]
//
// --table writes a markdown table of MB/s (10^6 bytes of text per CPU second)
// and ratios to FILE; with --benchmark_repetitions=N each figure is the best
// of the N (add --benchmark_enable_random_interleaving=true to spread them).
#include "codepage/CodePage.h"
#include "codepage/CodePage_p.h"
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

// A program text in the code page's bytes.
std::string Text(TCodePage page, std::u8string_view text) {
    return page == TCodePage::Cp932 ? Cp932(text) : std::string(text.begin(), text.end());
}

const char* PageName(TCodePage page) {
    return page == TCodePage::Cp932 ? "932" : "UTF-8";
}

std::string MakeCorpus(TCodePage page) {
    const std::vector<std::string> japanese = {
        Text(page, u8"検索"),   Text(page, u8"置換"),   Text(page, u8"ダイアログ"), Text(page, u8"テキスト"),
        Text(page, u8"文字列"), Text(page, u8"の"),     Text(page, u8"を"),         Text(page, u8"は"),
        Text(page, u8"です。"), Text(page, u8"ます、"), Text(page, u8"ファイル"),   Text(page, u8"次"),
        Text(page, u8"前"),     Text(page, u8"全角"),   Text(page, u8"半角"),       Text(page, u8"確認"),
        Text(page, u8"設定"),   Text(page, u8"表示"),   Text(page, u8"大文字"),     Text(page, u8"小文字"),
        Text(page, u8"区別"),   Text(page, u8"する"),   Text(page, u8"ｶﾀｶﾅ"),       Text(page, u8"履歴"),
        Text(page, u8"方向")};
    const std::vector<std::string> ascii = {"search", "Replace", "dialog", "TEXT", "the",  "of",   "and",
                                            "value",  "2024",    "x=1;",   "Find", "next", "Memo1"};
    // Words whose letters fold beyond ASCII, which only UTF-8 holds: in a
    // sixth of the places of an ASCII word.
    const std::vector<std::string> european = {Text(page, u8"Größe"), Text(page, u8"ÉCRAN"),
                                               Text(page, u8"été"),   Text(page, u8"Привет"),
                                               Text(page, u8"ΣΟΦΙΑ"), Text(page, u8"façade")};
    std::mt19937 random(CorpusSeed);
    std::string corpus;
    corpus.reserve(CorpusBytes + 256);
    while (corpus.size() < CorpusBytes) {
        const unsigned words = 4 + random() % 12;
        for (unsigned w = 0; w < words; ++w) {
            if (random() % 3 == 0) {
                corpus += ' ';
                corpus += page == TCodePage::Utf8 && random() % 6 == 0 ? european[random() % european.size()]
                                                                       : ascii[random() % ascii.size()];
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
std::string MarkedPattern(TCodePage page, int length, char mark) {
    const std::string phrase =
        Text(page, u8"全角と半角の検索ダイアログ search and replace テキストを確認する Find next 次を検索");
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

enum class TMethod { Ours, Transcription, Horspool, StdSearch, Memmem, FoldedCopy };
const char* const MethodNames[] = {"ours", "transcription", "horspool", "std", "memmem", "folded copy"};
constexpr TMethod Methods[] = {TMethod::Ours,      TMethod::Transcription, TMethod::Horspool,
                               TMethod::StdSearch, TMethod::Memmem,        TMethod::FoldedCopy};

// Where memmem finds pattern in text, or nullptr.
const char* Memmem(std::string_view text, std::string_view pattern) {
    return static_cast<const char*>(memmem(text.data(), text.size(), pattern.data(), pattern.size()));
}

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
        const char* hit = Memmem(text, pattern);
        return hit ? hit - text.data() + 1 : 0;
    }
    case TMethod::FoldedCopy: {
        // Case ignored only: a folded copy of each, searched exactly.
        const std::string folded = CaseFolded(text);
        const std::string foldedPattern = CaseFolded(pattern);
        if (forward) {
            const char* hit = Memmem(folded, foldedPattern);
            return hit ? hit - folded.data() + 1 : 0;
        }
        const size_t hit = folded.rfind(foldedPattern);
        return hit == std::string::npos ? 0 : static_cast<int64_t>(hit) + 1;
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
    // Folded once for the whole call, where the method searches a folded copy.
    const std::string folded = method == TMethod::FoldedCopy ? CaseFolded(target) : std::string();
    const std::string foldedPattern = method == TMethod::FoldedCopy ? CaseFolded(pattern) : std::string();
    std::string result;
    int32_t count = 0;
    size_t from = 0;
    for (;;) {
        const std::string_view rest = source.substr(from);
        size_t hit;
        if (method == TMethod::Memmem || method == TMethod::FoldedCopy) {
            const std::string_view searched =
                method == TMethod::Memmem ? rest : std::string_view(folded).substr(from);
            const char* p = Memmem(searched, method == TMethod::Memmem ? pattern : foldedPattern);
            hit = p ? static_cast<size_t>(p - searched.data()) : rest.size();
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

std::vector<TMethod> MethodsFor(TCodePage page, bool forward, bool matchCase, bool replacing = false) {
    // No byte searcher can fold UTF-8's letters.
    if (page == TCodePage::Utf8 && !matchCase)
        return {TMethod::Ours, TMethod::FoldedCopy};
    std::vector<TMethod> methods = {TMethod::Ours, TMethod::Horspool, TMethod::StdSearch};
    if (!replacing)
        methods.insert(methods.begin() + 1, TMethod::Transcription);
    if (forward && matchCase)
        methods.push_back(TMethod::Memmem);
    return methods;
}

// One row of the table: one input, several methods.
struct TRow {
    TCodePage page;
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
    std::map<std::string, size_t> textBytes; // by benchmark name
    std::map<TCodePage, size_t> corpusBytes;
};

TResults results;

std::string BenchmarkName(const TRow& row, TMethod method) {
    return row.routine + "/" + PageName(row.page) + "/" + row.caseName + "/" + row.occurrence + "/" +
           row.pattern + "/" + MethodNames[static_cast<int>(method)];
}

// The generated text of one code page, with its planted patterns.
struct TCorpus {
    TCodePage page;
    std::string text;
    std::map<std::string, int64_t> planted; // where each planted search pattern begins, 1-based
    std::string fewPattern;                 // planted FewOccurrences times
};

TCorpus MakePlantedCorpus(TCodePage page) {
    TCorpus corpus{page, MakeCorpus(page), {}, ReplaceMark + Text(page, u8"置換対象") + ReplaceMark};
    std::string& text = corpus.text;
    for (const int length : PatternLengths) {
        const std::string forward = MarkedPattern(page, length, ForwardMark);
        const std::string backward = MarkedPattern(page, length, BackwardMark);
        corpus.planted[forward] = Plant(
            text, text.size() - text.size() / PlantFraction + static_cast<size_t>(length) * 1000, forward);
        // Backwards the shortest pattern, a piece of every other, must lie last.
        corpus.planted[backward] =
            Plant(text, text.size() / PlantFraction + static_cast<size_t>(LongestPattern - length) * 1000,
                  backward);
    }
    for (int i = 0; i < FewOccurrences; ++i)
        Plant(text, text.size() / FewOccurrences * static_cast<size_t>(i) + 500, corpus.fewPattern);
    results.corpusBytes[page] = text.size();
    return corpus;
}

// Registers one benchmark of the row, timed in the row's code page.
template <class TRun> void Register(const TRow& row, TMethod method, size_t textBytes, TRun run) {
    const std::string name = BenchmarkName(row, method);
    results.textBytes[name] = textBytes;
    const TCodePage page = row.page;
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        const TCodePageGuard guard(page);
        run(state);
    })->Unit(benchmark::kMillisecond);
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
            const size_t textBytes = results.textBytes[run.run_name.function_name];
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

bool RegisterSearches(const TCorpus& corpus) {
    const TCodePageGuard guard(corpus.page);
    const std::string& text = corpus.text;
    for (const bool forward : {true, false}) {
        for (const bool matchCase : {true, false}) {
            for (const bool present : {true, false}) {
                for (const int length : PatternLengths) {
                    const std::string pattern =
                        !present ? AbsentPattern(length)
                                 : MarkedPattern(corpus.page, length, forward ? ForwardMark : BackwardMark);
                    TRow row{corpus.page,
                             forward ? "StrSearch" : "StrSearchBack",
                             matchCase ? "exact" : "folded",
                             present ? (forward ? "near end" : "near start") : "absent",
                             std::to_string(length),
                             MethodsFor(corpus.page, forward, matchCase)};
                    const int64_t expected = Search(TMethod::Ours, forward, pattern, text, matchCase);
                    if (expected != (present ? corpus.planted.at(pattern) : 0))
                        return std::cerr << "planted pattern not found where planted: "
                                         << BenchmarkName(row, TMethod::Ours) << "\n",
                               false;
                    for (const TMethod method : row.methods) {
                        const int64_t got = Search(method, forward, pattern, text, matchCase);
                        if (got != expected)
                            return std::cerr << BenchmarkName(row, method) << " gives " << got << ", ours "
                                             << expected << "\n",
                                   false;
                        Register(row, method, text.size(), [=, &text](benchmark::State& state) {
                            for (auto _ : state)
                                benchmark::DoNotOptimize(Search(method, forward, pattern, text, matchCase));
                        });
                    }
                    results.rows.push_back(row);
                }
            }
        }
    }
    return true;
}

bool RegisterReplacements(const TCorpus& corpus) {
    const TCodePageGuard guard(corpus.page);
    const std::string& text = corpus.text;
    struct TCase {
        std::string occurrence;
        std::string pattern;
        std::string replacement;
    };
    const TCase cases[] = {
        {"few (" + std::to_string(FewOccurrences) + ")", corpus.fewPattern, Text(corpus.page, u8"置換済み")},
        {"very many", Text(corpus.page, u8"の"), Text(corpus.page, u8"ノ")}};
    for (const TCase& c : cases) {
        for (const bool matchCase : {true, false}) {
            TRow row{corpus.page,
                     "StrReplaceAll",
                     matchCase ? "exact" : "folded",
                     c.occurrence,
                     PrintableLength(c.pattern),
                     MethodsFor(corpus.page, true, matchCase, true)};
            std::string expected = text;
            const int32_t count = ReplaceAll(TMethod::Ours, expected, c.pattern, c.replacement, matchCase);
            row.occurrence += c.occurrence == "very many" ? " (" + std::to_string(count) + ")" : "";
            for (const TMethod method : row.methods) {
                std::string target = text;
                if (ReplaceAll(method, target, c.pattern, c.replacement, matchCase) != count ||
                    target != expected)
                    return std::cerr << BenchmarkName(row, method) << " differs from ours\n", false;
                Register(row, method, text.size(), [=, &text](benchmark::State& state) {
                    for (auto _ : state) {
                        state.PauseTiming();
                        std::string target = text;
                        state.ResumeTiming();
                        benchmark::DoNotOptimize(
                            ReplaceAll(method, target, c.pattern, c.replacement, matchCase));
                    }
                });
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
            TRow row{TCodePage::Cp932,
                     forward ? "StrSearch" : "StrSearchBack",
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
                Register(row, method, text.size(), [=](benchmark::State& state) {
                    for (auto _ : state)
                        benchmark::DoNotOptimize(Search(method, forward, pattern, text, true));
                });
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
        << (results.repetitions == 1 ? " run" : " runs, interleaved")
        << "). Text: " << results.corpusBytes[TCodePage::Cp932]
        << " bytes of generated code page 932 text (Japanese and ASCII, CR LF lines), and "
        << results.corpusBytes[TCodePage::Utf8]
        << " bytes of UTF-8 text of the same words, where a sixth of the ASCII words are replaced by "
           "European "
           "words whose letters fold beyond ASCII (Größe, ÉCRAN, Привет, ΣΟΦΙΑ, ...), searched with the "
           "process in that code page. Figures are MB/s (10^6 "
           "bytes of text per second of CPU time, since the machine is shared); the ratios are ours divided "
           "by "
           "the other, measured side by side in the same run. `transcription` is a plain transcription of "
           "the "
           "routines' own algorithm (compare from one end, skip by the byte that ended the comparison, find "
           "each skip by scanning the pattern with `memrchr` forwards and `memchr` backwards). `horspool` is "
           "`std::boyer_moore_horspool_searcher` (over reverse iterators backwards), `std` is `std::search` "
           "(`std::find_end` backwards), `memmem` is glibc's (exact forward search only). Folded: "
           "`MatchCase` "
           "false; the std searchers get a case-folding predicate and hash; in UTF-8, which no byte searcher "
           "can fold, `folded copy` folds a copy of the text and of the pattern with `CaseFolded` at each "
           "call "
           "(once for a whole replace-all) and searches it with `memmem` (`rfind` backwards). Present "
           "patterns are cut from a "
           "Japanese and ASCII phrase, with a mark byte that the text lacks in their middle, and planted "
           "near the "
           "start for backward searches and near the end for forward ones, so that both cross almost the "
           "whole text; absent patterns are ASCII capitals in an order that the text lacks. In UTF-8 with "
           "case ignored, a pattern of whole characters none of which begins with a byte that a folding "
           "character begins with (the absent patterns, the one-byte `#`, ASCII and Japanese words but for "
           "half-width katakana, which begin as full-width letters do) reads "
           "each text byte folded on its own; the other present patterns, whose mark byte breaks a "
           "character, read each byte as part of its character. `StrReplaceAll` is bounded by building its "
           "32 MB result, for every method alike: a fresh 32 MB buffer costs about 130 ms of page faults on "
           "the machine measured.\n\n"
        << "The periodic rows search 4 MiB of `a` (their MB/s count those bytes) for `b` followed by `a` "
           "forwards and for `a` followed by `b` backwards, the worst case of the skip: there the routines "
           "finish with a linear-time search once the skips have cost a few comparisons per byte.\n\n"
        << "| routine | text | case | occurrence | m";
    for (const TMethod method : Methods)
        out << " | " << MethodNames[static_cast<int>(method)];
    for (const TMethod method : Methods)
        if (method != TMethod::Ours)
            out << " | ours/" << MethodNames[static_cast<int>(method)];
    out << " |\n|---|---|---|---|--:";
    for (size_t column = 0; column < 2 * std::size(Methods) - 1; ++column)
        out << "|--:";
    out << "|\n";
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
        out << "| " << row.routine << " | " << PageName(row.page) << " | " << row.caseName << " | "
            << row.occurrence << " | " << row.pattern;
        for (const TMethod method : Methods)
            out << " | " << cell(figure(row, method), 0);
        for (const TMethod method : Methods) {
            if (method == TMethod::Ours)
                continue;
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

    const TCorpus corpora[] = {MakePlantedCorpus(TCodePage::Cp932), MakePlantedCorpus(TCodePage::Utf8)};
    for (const TCorpus& corpus : corpora)
        if (!RegisterSearches(corpus) || !RegisterReplacements(corpus))
            return 1;
    if (!RegisterPeriodicSearches())
        return 1;
    std::cout << "All methods agree on every input.\n";
    TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!tablePath.empty())
        WriteTable(tablePath);
    return 0;
}

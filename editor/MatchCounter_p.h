// TMatchCounter: counts the occurrences that the searches step through, for
// "3 of 17". A search goes on one byte after the match it selected, so
// overlapping occurrences each count; one that begins inside a character is
// passed over as the search passes it. A small text is counted at once; a
// large one on a worker thread over a copy, taken a moment after the search
// (F3 held down copies nothing), so that a search costs the same with
// counting as without.
#pragma once

#include "driver/Matcher.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sd {

struct TMatchCount {
    int32_t Total = 0;
    // 1-based rank of the occurrence at the selected offset; 0 when none
    // begins there.
    int32_t Index = 0;
};

// Counts the matches in text that the searches step through, overlapping
// ones too, and ranks the one at selected; nothing once stop is set.
std::optional<TMatchCount> CountMatches(const std::string& text, const TMatcher& matcher, int32_t selected,
                                        const std::atomic<bool>& stop);

class TMatchCounter {
public:
    TMatchCounter() = default;
    ~TMatchCounter();
    TMatchCounter(const TMatchCounter&) = delete;
    TMatchCounter& operator=(const TMatchCounter&) = delete;

    // Texts up to this many bytes are counted at once. Tests lower it to
    // reach the later count with a small text.
    static inline size_t AtOnceBytes = size_t{1} << 20;
    // How long a larger text waits before it is copied and counted.
    static constexpr int DelayMs = 50;
    // Set, nothing is counted: the benchmark's search without counting.
    static inline bool Off = false;

    // Counts at once, or returns nothing and hands the count to done from
    // the event loop later, unless Cancel or another Start comes first.
    // text is read when the count begins, after the caller's event is over.
    // The matcher lives as long as the count needs it.
    std::optional<TMatchCount> Start(std::function<const std::string&()> text,
                                     std::shared_ptr<const TMatcher> matcher, int32_t selected,
                                     std::function<void(TMatchCount)> done);
    // The count that runs, if any, is dropped.
    void Cancel();

private:
    struct TJob;
    std::shared_ptr<TJob> FJob;
    // Receives the workers' results; what it has not yet received goes
    // with it.
    std::unique_ptr<QObject> FReceiver = std::make_unique<QObject>();
    // Starts the count of a larger text, unless a newer search comes first.
    std::unique_ptr<QTimer> FDelay;
};

} // namespace sd

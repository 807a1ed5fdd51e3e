/*
 * Counts matches either on the calling thread or, for a larger text, in three hops: a single-shot
 * timer copies the text, a detached thread counts the copy, and a queued call brings the result
 * back. The hops share one TJob, which carries the stop flag and the receiver of the result.
 * Cancel, which Start and the destructor both call first, cuts the chain at whichever hop it has
 * reached.
 */
#include "editor/MatchCounter_p.h"

#include "editor/Occurrences_p.h"

#include <mutex>
#include <thread>
#include <utility>

namespace sd {

std::optional<TMatchCount> CountMatches(const std::string& text, const TMatcher& matcher, int32_t selected,
                                        const std::atomic<bool>& stop) {
    TMatchCount count;
    if (matcher.Empty())
        return count;
    if (stop.load(std::memory_order_relaxed))
        return std::nullopt;
    // Searching "aa" in "aaaa" with selected 1 visits offsets 0, 1 and 2, which gives Total 3 and
    // Index 2.
    const bool whole = ForEachOccurrence(text, matcher, [&](TMatch match) {
        ++count.Total;
        if (match.Offset == selected)
            count.Index = count.Total;
        // Stop is polled only at a match, so a stretch without matches is walked to its end.
        return !stop.load(std::memory_order_relaxed);
    });
    if (!whole)
        return std::nullopt;
    return count;
}

// What a count that runs late shares with its counter, which may be gone
// before the worker ends.
struct TMatchCounter::TJob {
    std::atomic<bool> Stop{false};
    std::mutex Mutex;
    QObject* Receiver = nullptr; // null once the count is dropped
};

TMatchCounter::~TMatchCounter() {
    Cancel();
}

void TMatchCounter::Cancel() {
    if (FDelay)
        FDelay->stop();
    if (!FJob)
        return;
    FJob->Stop = true;
    // Waits out a worker that is posting its result; after this it finds a null Receiver and posts
    // nothing to an object about to be destroyed.
    const std::lock_guard lock(FJob->Mutex);
    FJob->Receiver = nullptr;
    // The timer's connection still holds the job, so the locked mutex outlives this reset.
    FJob.reset();
}

std::optional<TMatchCount> TMatchCounter::Start(std::function<const std::string&()> text,
                                                std::shared_ptr<const TMatcher> matcher, int32_t selected,
                                                std::function<void(TMatchCount)> done) {
    Cancel();
    if (Off)
        return std::nullopt;
    if (text().size() <= AtOnceBytes) {
        const std::atomic<bool> never{false};
        return CountMatches(text(), *matcher, selected, never);
    }
    auto job = std::make_shared<TJob>();
    job->Receiver = FReceiver.get();
    FJob = job;
    if (!FDelay) {
        FDelay = std::make_unique<QTimer>();
        FDelay->setSingleShot(true);
        FDelay->setInterval(DelayMs);
    }
    // The copy too waits until the searches pause.
    QObject::disconnect(FDelay.get(), &QTimer::timeout, nullptr, nullptr);
    QObject::connect(FDelay.get(), &QTimer::timeout, FReceiver.get(),
                     [job, text = std::move(text), matcher, selected, done = std::move(done)] {
                         if (job->Stop)
                             return;
                         // Reads the text as it is now, while selected dates from Start.
                         auto copy = std::make_shared<const std::string>(text());
                         std::thread([job, copy, matcher, selected, done] {
                             const std::optional<TMatchCount> count =
                                 CountMatches(*copy, *matcher, selected, job->Stop);
                             const std::lock_guard lock(job->Mutex);
                             if (count && job->Receiver)
                                 QMetaObject::invokeMethod(
                                     job->Receiver,
                                     [job, done, count = *count] {
                                         // Cancel may come after the result was queued, so the
                                         // flag is read again here.
                                         if (!job->Stop)
                                             done(count);
                                     },
                                     Qt::QueuedConnection);
                         }).detach();
                     });
    FDelay->start();
    return std::nullopt;
}

} // namespace sd

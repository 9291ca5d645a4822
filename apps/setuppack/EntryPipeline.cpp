/*
 * Compresses entries on worker threads and keeps each result in its job's slot until Take fetches
 * it. One mutex guards the claim position, the bytes in flight, the stop flag and the slots;
 * changed_ wakes both sides, workers when Take frees room and Take when a result lands.
 * Compression itself runs outside the lock.
 */
#include "apps/setuppack/EntryPipeline.h"

namespace sp {

std::string ChangedWhilePacked(const std::string& path, const ESourceSizeChanged& changed) {
    return "\"" + path + "\" changed while it was packed: it " + (changed.Grew() ? "grew past" : "shrank below") +
           " the " + std::to_string(changed.RecordedSize()) + " bytes it had when packing began";
}

EntryPipeline::EntryPipeline(const ArchiveWriter& writer, const std::vector<Job>& jobs, unsigned threads,
                             int64_t inFlightLimit)
    : jobs_(jobs), inFlightLimit_(inFlightLimit), results_(jobs.size()) {
    try {
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back(&EntryPipeline::Work, this, writer.MakeEncoder());
    } catch (...) {
        // The destructor does not run for a half-built object, and destroying a joinable thread
        // ends the process, so the workers already started are joined here.
        StopWorkers();
        throw;
    }
}

EntryPipeline::~EntryPipeline() { StopWorkers(); }

void EntryPipeline::StopWorkers() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
}

// Call once for each pooled job: the slot is emptied, so a second call, or one for a job that is
// not pooled, would wait forever.
EncodedEntry EntryPipeline::Take(size_t i) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return results_[i].has_value(); });
    Result result = std::move(*results_[i]);
    results_[i].reset();
    inFlight_ -= jobs_[i].entry.size;
    lock.unlock();
    changed_.notify_all();
    if (auto* failure = std::get_if<std::exception_ptr>(&result)) std::rethrow_exception(*failure);
    return std::move(std::get<EncodedEntry>(result));
}

// Call with mutex_ held.
std::optional<size_t> EntryPipeline::Claim() {
    while (next_ < jobs_.size() && !jobs_[next_].pooled) ++next_;
    if (next_ == jobs_.size()) return std::nullopt;
    const int64_t size = jobs_[next_].entry.size;
    // With a limit of 100 and 80 in flight, a job of 30 waits; with nothing in flight even a job
    // of 500 starts, or it never could.
    if (inFlight_ > 0 && inFlight_ + size > inFlightLimit_) return std::nullopt;
    inFlight_ += size;
    return next_++;
}

void EntryPipeline::Work(EntryEncoder encoder) {
    for (;;) {
        std::optional<size_t> claimed;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] {
                if (stopping_) return true;
                claimed = Claim();
                // The last claim also moves next_ to the end, but claimed is set then, so that job
                // is still compressed.
                return claimed || next_ == jobs_.size();
            });
            if (!claimed) return;
        }
        Result result = Compress(encoder, jobs_[*claimed]);
        {
            const std::lock_guard lock(mutex_);
            results_[*claimed] = std::move(result);
        }
        changed_.notify_all();
    }
}

EntryPipeline::Result EntryPipeline::Compress(EntryEncoder& encoder, const Job& job) {
    try {
        return job.WithSource([&](const ArchiveEntrySource& entry) { return Result(encoder.Encode(entry)); });
    } catch (...) {
        // An exception leaving a thread's function would end the process; Take raises this one in
        // its caller's thread instead.
        return std::current_exception();
    }
}

}  // namespace sp

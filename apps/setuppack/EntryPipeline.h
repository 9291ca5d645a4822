#pragma once
// Worker threads that compress archive entries ahead of the thread that writes them. Entries are claimed
// in order, and only while the input bytes of entries compressed but not yet taken stay under a limit
// (one entry is always allowed), so memory stays bounded however many files wait.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "base/StdioFileStream.h"

namespace sp {

// The message for a file that grew or shrank while it was packed.
std::string ChangedWhilePacked(const std::string& path, const ESourceSizeChanged& changed);

class EntryPipeline {
public:
    struct Job {
        ArchiveEntrySource entry;  // everything but the source, which the worker opens
        std::string path;
        bool pooled = true;  // false: the writing thread adds this one itself; workers skip it

        // Opens the file and hands `use` the entry with it as the source. A file whose size changed since
        // it was measured fails naming the file.
        template <typename Use>
        auto WithSource(Use use) const {
            StdioFileStream stream(path, StdioFileStream::Mode::Read);
            ArchiveEntrySource source = entry;
            source.source = &stream;
            try {
                return use(source);
            } catch (const ESourceSizeChanged& changed) {
                throw Exception(ChangedWhilePacked(path, changed));
            }
        }
    };
    // Starts `threads` workers over jobs, each compressing like `writer`, that stay at most inFlightLimit
    // input bytes ahead of the entries taken.
    EntryPipeline(const ArchiveWriter& writer, const std::vector<Job>& jobs, unsigned threads, int64_t inFlightLimit);
    // Stops the workers (an entry being compressed is finished first) and waits for them.
    ~EntryPipeline();
    EntryPipeline(const EntryPipeline&) = delete;
    EntryPipeline& operator=(const EntryPipeline&) = delete;

    // Waits for pooled job i and returns its entry, or raises what compressing it raised.
    EncodedEntry Take(size_t i);

private:
    using Result = std::variant<EncodedEntry, std::exception_ptr>;

    void StopWorkers();
    void Work(EntryEncoder encoder);
    // The next pooled job a worker may start now, claimed; nullopt when there is none yet.
    std::optional<size_t> Claim();
    Result Compress(EntryEncoder& encoder, const Job& job);

    const std::vector<Job>& jobs_;
    const int64_t inFlightLimit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;
    int64_t inFlight_ = 0;
    bool stopping_ = false;
    std::vector<std::optional<Result>> results_;
    std::vector<std::thread> workers_;
};

}  // namespace sp

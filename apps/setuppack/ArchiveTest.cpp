// setuppack test: expands every entry into nothing and checks what the component checks, and more.
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "apps/setuppack/ArchiveInput.h"
#include "apps/setuppack/ArchiveNameText.h"
#include "apps/setuppack/ArchiveVerbs.h"
#include "apps/setuppack/CommandError.h"
#include "apps/setuppack/CommandIo.h"
#include "apps/setuppack/ProgressBar.h"
#include "apps/setuppack/ExpansionGuard.h"
#include "archive/ArchiveErrors.h"
#include "archive/ArchiveWalk.h"

namespace sp {
namespace {

// Takes every byte and keeps only their number; the guard sees each write.
class CountingStream : public Stream {
public:
    // Keeps a reference, so the guard has to outlive the stream; TestEntry declares it first.
    explicit CountingStream(const ExpansionGuard& guard) : guard_(guard) {}
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void*, int32_t count) override {
        if (count <= 0) return 0;
        position_ += count;
        // The size is the furthest position written, not the sum of the writes: 100 bytes, a seek
        // to 0 and 40 more bytes still count as 100.
        if (position_ > size_) size_ = position_;
        guard_.Check(size_);
        return count;
    }
    int64_t Seek(int64_t offset, SeekOrigin origin) override {
        const int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position_ : size_;
        // A position before the start becomes 0. Seeking past the end does not change the size by
        // itself: from size 100, a seek to 150 and a write of 10 make it 160.
        position_ = std::max<int64_t>(0, base + offset);
        return position_;
    }
    int64_t Count() const { return size_; }

private:
    const ExpansionGuard& guard_;
    int64_t position_ = 0;
    int64_t size_ = 0;
};

// What is wrong with one entry, or "" when it passes.
std::string TestEntry(TCompress& comp, Stream& stream, const ArchiveWalk& walk) {
    const EntryHeader& entry = walk.Entry();
    // Answered before anything is expanded, so the entry is reported as a failure without reading
    // its data.
    if (entry.Method == kMethodCus) return "custom method: this tool cannot expand it";
    ExpansionGuard guard;
    guard.Begin(stream, walk.Name(), entry.Method, entry.StoredSize, entry.ExpandedSize);
    CountingStream sink(guard);
    try {
        // A failure is turned into text here, so that RunTest can report it and go on with the
        // next entry. Exceptions not derived from Exception still end the whole run.
        comp.ExpandEntry(sink, stream, entry.Lock, walk.MethodId(), entry.Method, entry.Checksum, entry.ExpandedSize,
                         entry.StoredSize);
    } catch (const Exception& e) {
        return e.Message();
    }
    if (entry.Method >= kMethodIds.size()) return "unknown method byte " + std::to_string(entry.Method);
    // Catches an entry that expands without an exception but to a length other than the one in its
    // header.
    if (sink.Count() != entry.ExpandedSize)
        return "expands to " + std::to_string(sink.Count()) + " bytes, the header says " +
               std::to_string(entry.ExpandedSize);
    return "";
}

// Refuses, before any entry is expanded, an archive whose sizes cannot be: a negative size, more than an
// entry's data can produce, entries that miss the header's total.
void CheckSizes(ArchiveInput& input) {
    // Uses a stream and a walk of its own, so RunTest begins again at the first entry.
    auto stream = input.Open();
    TCompress comp;
    ArchiveWalk walk(comp, *stream, {.checkSizes = true});
    while (walk.Next()) walk.SkipData();
    // Whether the entries match the header's total can be told only after the last one has been
    // passed.
    walk.CheckComplete();
}

}  // namespace

void RunTest(const TestOptions& options, std::FILE* out) {
    const ArchiveNameText names(options.codePage);
    ArchiveInput input(options.archive);
    CheckSizes(input);
    auto stream = input.Open();
    TCompress comp;
    comp.Key = options.key;
    ArchiveWalk walk(comp, *stream);
    ProgressBar bar(stream->Size(), "test");
    comp.OnShowProgress = [&bar](int32_t& percent) { bar.ItemPercent(percent); };

    int entries = 0;
    int failures = 0;
    while (walk.Next()) {
        const std::string name = PrintableEntryName(names.Shown(walk.Name()));
        bar.BeginItem(name, walk.Entry().StoredSize);
        const std::string problem = TestEntry(comp, *stream, walk);
        bar.EndItem();
        walk.SkipData();
        ++entries;
        if (problem.empty()) {
            std::fprintf(out, "OK    %s\n", name.c_str());
        } else {
            ++failures;
            std::fprintf(out, "FAIL  %s: %s\n", name.c_str(), problem.c_str());
        }
    }
    std::fprintf(out, "%d entr%s tested, %d failed\n", entries, entries == 1 ? "y" : "ies", failures);
    if (failures > 0)
        throw CommandError(std::to_string(failures) + " problem" + (failures == 1 ? "" : "s") + " found in " +
                               options.archive,
                           kExitCheckFailed);
}

}  // namespace sp

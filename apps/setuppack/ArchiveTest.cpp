// setuppack test: expands every entry into nothing and checks what the component checks, and more.
#include <cinttypes>
#include <cstdio>

#include "apps/setuppack/ArchiveInput.h"
#include "apps/setuppack/ArchiveVerbs.h"
#include "apps/setuppack/CommandError.h"
#include "apps/setuppack/CommandIo.h"
#include "apps/setuppack/ProgressBar.h"
#include "archive/ArchiveErrors.h"

namespace sp {
namespace {

// Takes every byte and keeps only their number.
class CountingStream : public Stream {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void*, int32_t count) override {
        if (count <= 0) return 0;
        position_ += count;
        if (position_ > size_) size_ = position_;
        return count;
    }
    int64_t Seek(int64_t offset, SeekOrigin origin) override {
        const int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position_ : size_;
        position_ = std::max<int64_t>(0, base + offset);
        return position_;
    }
    int64_t Count() const { return size_; }

private:
    int64_t position_ = 0;
    int64_t size_ = 0;
};

// What is wrong with one entry, or "" when it passes.
std::string TestEntry(TCompress& comp, Stream& stream, const EntryHeader& entry, const std::string& methodId) {
    if (entry.Method == kMethodCus) return "custom method: this tool cannot expand it";
    CountingStream sink;
    try {
        comp.ExpandEntry(sink, stream, entry.Lock, methodId, entry.Method, entry.Checksum, entry.ExpandedSize,
                         entry.StoredSize);
    } catch (const Exception& e) {
        return e.Message();
    }
    if (entry.Method >= kMethodIds.size()) return "unknown method byte " + std::to_string(entry.Method);
    if (sink.Count() != entry.ExpandedSize)
        return "expands to " + std::to_string(sink.Count()) + " bytes, the header says " +
               std::to_string(entry.ExpandedSize);
    return "";
}

}  // namespace

void RunTest(const TestOptions& options, std::FILE* out) {
    ArchiveInput input(options.archive);
    auto stream = input.Open();
    TCompress comp;
    comp.Key = options.key;
    std::string methodId;
    const ArchiveHeader header = comp.ReadArchiveHeader(*stream, methodId);
    ProgressBar bar(stream->Size(), "test");
    comp.OnShowProgress = [&bar](int32_t& percent) { bar.ItemPercent(percent); };

    int entries = 0;
    int failures = 0;
    int64_t expanded = 0;
    EntryHeader entry;
    std::string name;
    while (TCompress::ReadEntryHeader(*stream, entry, name)) {
        TCompress::CheckStoredData(*stream, entry, name);
        const int64_t dataStart = stream->Position();
        bar.BeginItem(name, entry.StoredSize);
        const std::string problem = TestEntry(comp, *stream, entry, methodId);
        bar.EndItem();
        stream->SetPosition(dataStart + entry.StoredSize);
        ++entries;
        expanded += entry.ExpandedSize;
        if (problem.empty()) {
            std::fprintf(out, "OK    %s\n", PrintableEntryName(name).c_str());
        } else {
            ++failures;
            std::fprintf(out, "FAIL  %s: %s\n", PrintableEntryName(name).c_str(), problem.c_str());
        }
    }
    const int64_t left = stream->Remaining();
    if (left >= kEntryHeaderSize) {
        ++failures;
        std::fprintf(out, "FAIL  the archive ends inside an entry (%" PRId64 " bytes left over)\n", left);
    }
    if (entries > 0 && expanded != header.TotalExpandedSize) {
        ++failures;
        std::fprintf(out, "FAIL  the header's total size %d differs from the entries' %" PRId64 "\n",
                     header.TotalExpandedSize, expanded);
    }
    std::fprintf(out, "%d entr%s tested, %d failed\n", entries, entries == 1 ? "y" : "ies", failures);
    if (failures > 0)
        throw CommandError(std::to_string(failures) + " problem" + (failures == 1 ? "" : "s") + " found in " +
                               options.archive,
                           kExitCheckFailed);
}

}  // namespace sp

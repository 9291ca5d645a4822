#include "apps/setuppack/ArchiveFiles.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "apps/setuppack/EntryPipeline.h"
#include "apps/setuppack/MethodNames.h"
#include "apps/setuppack/ToolFileSystem.h"
#include "apps/setuppack/ToolPaths.h"

namespace sp {
namespace {

// The date sits in the high half: 0x0021 is year 0 (1980), month 1 (1 << 5) and day 1.
constexpr uint32_t kNoDateKnown = 0x00210000;      // 1 January 1980, midnight
// Caps only the automatic choice; a number the caller asks for is used as it is.
constexpr unsigned kMostThreads = 16;

// The file's last-write time (kNoDateKnown when it cannot be read) and whether it is read-only. On
// Linux the path is the tool's own, in which a backslash is a letter of a name: the file is looked at
// as its path stands (one stat), not through the layer that takes Windows paths.
std::pair<uint32_t, bool> TimeAndReadOnly(FileSystem& files, const std::string& path) {
#ifdef _WIN32
    const int32_t attributes = files.GetAttributes(path).value_or(0);
    return {files.GetDosDateTime(path).value_or(kNoDateKnown), (attributes & kFileAttributeReadOnly) != 0};
#else
    (void)files;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {kNoDateKnown, false};
    return {DosDateTimeFromTime(info.st_mtime), (info.st_mode & S_IWUSR) == 0};
#endif
}

// The entry for a file: its name, size, date and attributes; the source is opened when it is compressed.
ArchiveEntrySource Describe(FileSystem& files, const ArchiveFile& file) {
    ArchiveEntrySource entry;
    entry.name = file.file.entryName;
    entry.size = file.size;
    const auto [dosDateTime, readOnly] = TimeAndReadOnly(files, file.file.path);
    entry.dosDateTime = dosDateTime;
    entry.attributes = static_cast<int16_t>(kFileAttributeArchive | (readOnly ? kFileAttributeReadOnly : 0));
    return entry;
}

// Files of up to largestPooled bytes go to the workers; none when it is negative.
std::vector<EntryPipeline::Job> JobsFor(const std::vector<ArchiveFile>& files, int32_t largestPooled) {
    const auto fileSystem = MakeToolFileSystem();
    std::vector<EntryPipeline::Job> jobs;
    // One job per file in the same order, so that an index into the jobs is also the index that
    // Take expects.
    for (const auto& file : files)
        jobs.push_back({Describe(*fileSystem, file), file.file.path, file.size <= largestPooled});
    return jobs;
}

// One per processor core when the caller names no number.
unsigned ThreadsToUse(unsigned asked) {
    // hardware_concurrency may return 0 when the number is unknown. The clamp turns 0 into 1,
    // keeps 8 and cuts 64 to 16.
    return asked > 0 ? asked : std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
}

}  // namespace

std::vector<ArchiveFile> SizeArchiveFiles(const std::vector<InputFile>& files, int64_t& total) {
    std::vector<ArchiveFile> sized;
    total = 0;
    for (const auto& file : files) {
        const auto size = std::filesystem::file_size(FsPath(file.path));
        if (size > 0x7FFFFFFF) throw Exception("\"" + file.path + "\" is larger than the archive format can hold (2 GiB)");
        sized.push_back({file, static_cast<int32_t>(size)});
        total += static_cast<int64_t>(size);
    }
    return sized;
}

void PrintEntry(std::FILE* out, const EntryHeader& header, const std::string& entryName) {
    std::fprintf(out, "%-4s %10d -> %10d  %s\n", MethodName(header.Method).c_str(), header.ExpandedSize,
                 header.StoredSize, entryName.c_str());
}

void AddArchiveFiles(ArchiveWriter& writer, const std::vector<ArchiveFile>& files, unsigned threads,
                     ProgressBar& bar, const EntryWritten& written, const CompressLimits& limits) {
    threads = ThreadsToUse(threads);
    const auto jobs = JobsFor(files, threads > 1 ? limits.largestPooled : -1);
    const auto pooled = static_cast<unsigned>(std::count_if(jobs.begin(), jobs.end(), [](const auto& job) { return job.pooled; }));
    std::optional<EntryPipeline> pipeline;
    if (pooled > 0) pipeline.emplace(writer, jobs, std::min(threads, pooled), limits.inFlight);

    writer.OnShowProgress = [&bar](int32_t& percent) { bar.ItemPercent(percent); };
    for (size_t i = 0; i < jobs.size(); ++i) {
        bar.BeginItem(files[i].file.shownName, jobs[i].entry.size);
        const EntryHeader header =
            jobs[i].pooled ? writer.AddEncoded(pipeline->Take(i))
                           : jobs[i].WithSource([&](const ArchiveEntrySource& entry) { return writer.Add(entry); });
        bar.EndItem();
        written(header, files[i].file.shownName);
    }
}

}  // namespace sp

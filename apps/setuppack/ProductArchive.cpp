#include "apps/setuppack/ProductArchive.h"

#include <filesystem>

#include "apps/setuppack/MethodNames.h"
#include "apps/setuppack/ProgressBar.h"
#include "apps/setuppack/ToolFileSystem.h"
#include "archive/ArchiveWriter.h"
#include "base/StdioFileStream.h"

namespace sp {
namespace {

constexpr uint32_t kNoDateKnown = 0x00210000;  // 1 January 1980, midnight

int32_t SizeOf(const InputFile& file) {
    const auto size = std::filesystem::file_size(file.path);
    if (size > 0x7FFFFFFF) throw Exception("\"" + file.path + "\" is larger than the archive format can hold (2 GiB)");
    return static_cast<int32_t>(size);
}

ArchiveEntrySource SourceOf(FileSystem& files, const InputFile& file, int32_t size, Stream& stream) {
    ArchiveEntrySource entry;
    entry.name = file.entryName;
    entry.source = &stream;
    entry.size = size;
    entry.dosDateTime = files.GetDosDateTime(file.path).value_or(kNoDateKnown);
    const int32_t attributes = files.GetAttributes(file.path).value_or(0);
    entry.attributes = static_cast<int16_t>(kFileAttributeArchive | (attributes & kFileAttributeReadOnly));
    return entry;
}

}  // namespace

ProductArchive BuildProductArchive(const std::vector<InputFile>& files, uint8_t method, bool verbose, std::FILE* log) {
    std::vector<int32_t> sizes;
    int64_t total = 0;
    for (const auto& file : files) total += sizes.emplace_back(SizeOf(file));
    if (total > 0x7FFFFFFF) throw Exception("the files add up to more than a setup program can hold (2 GiB)");

    auto fileSystem = MakeToolFileSystem();
    ProgressBar bar(total, "build");
    MemoryStream out;
    ArchiveWriter writer(out, std::string(kMethodIds[method]));
    writer.OnShowProgress = [&bar](int32_t& percent) { bar.ItemPercent(percent); };
    for (size_t i = 0; i < files.size(); ++i) {
        StdioFileStream stream(files[i].path, StdioFileStream::Mode::Read);
        bar.BeginItem(files[i].entryName, sizes[i]);
        const EntryHeader written = writer.Add(SourceOf(*fileSystem, files[i], sizes[i], stream));
        bar.EndItem();
        if (verbose)
            std::fprintf(log, "%-4s %10d -> %10d  %s\n", MethodName(written.Method).c_str(), written.ExpandedSize,
                         written.StoredSize, files[i].entryName.c_str());
    }
    writer.Finish();
    return {std::move(out.Bytes()), total};
}

}  // namespace sp

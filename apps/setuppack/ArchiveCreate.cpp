// setuppack create: writes an archive of files and directories.
#include <cstdio>
#include <filesystem>

#include "apps/setuppack/ArchiveVerbs.h"
#include "apps/setuppack/AtomicOutputFile.h"
#include "apps/setuppack/InputFiles.h"
#include "apps/setuppack/MethodNames.h"
#include "apps/setuppack/ProgressBar.h"
#include "apps/setuppack/ToolFileSystem.h"
#include "archive/ArchiveWriter.h"
#include "base/StdioFileStream.h"

namespace sp {
namespace {

struct SizedInput {
    InputFile file;
    int32_t size = 0;
};

std::vector<SizedInput> Measure(const std::vector<InputFile>& files, int64_t& total) {
    std::vector<SizedInput> sized;
    total = 0;
    for (const auto& file : files) {
        const auto size = std::filesystem::file_size(file.path);
        if (size > 0x7FFFFFFF) throw Exception("\"" + file.path + "\" is larger than the archive format can hold (2 GiB)");
        sized.push_back({file, static_cast<int32_t>(size)});
        total += static_cast<int64_t>(size);
    }
    return sized;
}

ArchiveEntrySource SourceOf(FileSystem& files, const SizedInput& input, Stream& stream) {
    ArchiveEntrySource entry;
    entry.name = input.file.entryName;
    entry.source = &stream;
    entry.size = input.size;
    entry.dosDateTime = files.GetDosDateTime(input.file.path).value_or(0x00210000);
    const int32_t attributes = files.GetAttributes(input.file.path).value_or(0);
    entry.attributes = static_cast<int16_t>(kFileAttributeArchive | (attributes & kFileAttributeReadOnly));
    return entry;
}

}  // namespace

void RunCreate(const CreateOptions& options) {
    const uint8_t method = MethodFromName(options.method);
    int64_t total = 0;
    const auto inputs = Measure(GatherInputFiles(options.inputs, options.archive), total);
    auto files = MakeToolFileSystem();

    ProgressBar bar(total, "create");
    AtomicOutputFile output(options.archive);
    ArchiveWriter writer(output.Out(), std::string(kMethodIds[method]), options.key);
    writer.OnShowProgress = [&bar](int32_t& percent) { bar.ItemPercent(percent); };
    for (const auto& input : inputs) {
        StdioFileStream stream(input.file.path, StdioFileStream::Mode::Read);
        bar.BeginItem(input.file.entryName, input.size);
        const EntryHeader written = writer.Add(SourceOf(*files, input, stream));
        bar.EndItem();
        if (options.verbose)
            std::fprintf(stderr, "%-4s %10d -> %10d  %s\n", MethodName(written.Method).c_str(), written.ExpandedSize,
                         written.StoredSize, input.file.entryName.c_str());
    }
    writer.Finish();
    output.Commit();
}

}  // namespace sp

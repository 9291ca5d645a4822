#include "apps/setuppack/ProductArchive.h"

#include <algorithm>
#include <iterator>

#include "apps/setuppack/ArchiveFiles.h"
#include "apps/setuppack/ProgressBar.h"
#include "archive/ArchiveWriter.h"

namespace sp {
namespace {

// The setup stops expanding once the entries it has passed reach the archive's total size, so an empty
// file after the last file with bytes would never be installed: such files go just before that last
// file, and every other file keeps its place.
void PutTrailingEmptyFilesBeforeTheLast(std::vector<ArchiveFile>& files) {
    const auto last = std::find_if(files.rbegin(), files.rend(), [](const ArchiveFile& file) { return file.size > 0; });
    if (last == files.rend())
        throw Exception("the files of [Files] are all empty: a setup program installs none of them");
    std::rotate(std::prev(last.base()), last.base(), files.end());
}

}  // namespace

ProductArchive BuildProductArchive(const std::vector<InputFile>& files, uint8_t method, bool verbose, std::FILE* log,
                                    unsigned threads) {
    int64_t total = 0;
    auto sized = SizeArchiveFiles(files, total);
    PutTrailingEmptyFilesBeforeTheLast(sized);
    if (total > 0x7FFFFFFF) throw Exception("the files add up to more than a setup program can hold (2 GiB)");

    ProgressBar bar(total, "build");
    MemoryStream out;
    ArchiveWriter writer(out, std::string(kMethodIds[method]));
    AddArchiveFiles(writer, sized, threads, bar, [&](const EntryHeader& written, const std::string& name) {
        if (verbose) PrintEntry(log, written, name);
    });
    writer.Finish();
    return {std::move(out.Bytes()), total};
}

}  // namespace sp

/*
 * Adds up the file sizes, refuses a total over the limit, then writes the entries into memory and
 * returns the bytes with that total.
 */
#include "apps/setuppack/ProductArchive.h"

#include "apps/setuppack/ArchiveFiles.h"
#include "apps/setuppack/ProgressBar.h"
#include "archive/ArchiveWriter.h"

namespace sp {

ProductArchive BuildProductArchive(const std::vector<InputFile>& files, uint8_t method, bool verbose, std::FILE* log,
                                    unsigned threads) {
    int64_t total = 0;
    const auto sized = SizeArchiveFiles(files, total);
    // 0x7FFFFFFF is 2147483647, the largest value of the archive header's signed 32-bit total.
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

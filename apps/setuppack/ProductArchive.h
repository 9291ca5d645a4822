#pragma once
// The archive of a product's files, built in memory for the setup program's resource "TCOMPRESS"/"DATA".
#include <cstdint>
#include <cstdio>
#include <vector>

#include "apps/setuppack/InputFiles.h"

namespace sp {

struct ProductArchive {
    std::vector<uint8_t> bytes;
    int64_t expandedSize = 0;
};

// Packs files in order with method (an entry that would not shrink is stored), compressing with up to
// `threads` threads (0: one per processor core); empty files that would come after the last file with
// bytes go just before it, where the setup still installs them. With `verbose`, prints each entry's
// method and sizes to `log`. Raises Exception for a file too large for the format, one that cannot be
// read, or files that are all empty.
ProductArchive BuildProductArchive(const std::vector<InputFile>& files, uint8_t method, bool verbose, std::FILE* log,
                                    unsigned threads);

}  // namespace sp

#pragma once
// Adds files to an archive in their order, compressing several at once. Workers compress entries into
// memory and the calling thread writes them in order, so the archive is the same for any number of
// threads. A file too large to hold in memory is compressed straight into the archive on the calling
// thread once the entries before it are written; the workers meanwhile go on with the files after it.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "apps/setuppack/InputFiles.h"
#include "apps/setuppack/ProgressBar.h"
#include "archive/ArchiveWriter.h"

namespace sp {

struct ArchiveFile {
    InputFile file;
    int32_t size = 0;
};

// The files with their sizes, and their total in `total`. Raises Exception for a file larger than the
// format can hold.
std::vector<ArchiveFile> SizeArchiveFiles(const std::vector<InputFile>& files, int64_t& total);

// How much work may be held in memory: files up to largestPooled bytes are compressed by the workers,
// larger ones straight into the archive; the workers stay at most inFlight input bytes ahead of the
// writer (one entry is always allowed).
struct CompressLimits {
    int32_t largestPooled = int32_t{16} << 20;
    int64_t inFlight = int64_t{64} << 20;
};

// Called for each entry once it is in the archive, with its name as UTF-8.
using EntryWritten = std::function<void(const EntryHeader& header, const std::string& entryName)>;

// Adds `files` to `writer` with up to `threads` compressing (1: one after another on this thread; 0: one
// per processor core).
// Raises the first failure in file order (a file that cannot be read, say); entries after it may have
// been compressed but are not written.
void AddArchiveFiles(ArchiveWriter& writer, const std::vector<ArchiveFile>& files, unsigned threads,
                     ProgressBar& bar, const EntryWritten& written, const CompressLimits& limits = {});

// One line for an entry written: its method, expanded and stored sizes, and name.
void PrintEntry(std::FILE* out, const EntryHeader& header, const std::string& entryName);

}  // namespace sp

#pragma once
// The install benchmark's payload: real files of this machine, picked by a hash of their paths from every
// regular file below a few system folders, until a given size is reached.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sp::bench {

struct PayloadFile {
    std::filesystem::path source;
    std::string relativePath;  // '/'-separated, from the file system's root
    uintmax_t size = 0;
};

// Programs, libraries, shared data and headers: the codec benchmarks' kind of corpus, with the small
// files an application ships as well.
const std::vector<std::filesystem::path>& PayloadRoots();

// Files in the order of a fixed hash of their paths, those with a path a Windows drive can hold, until
// at least `totalBytes` are picked; each file at most `maxFileBytes`; returned sorted by path. The hash
// spreads the picks over all the folders; a package added to or removed from the machine changes the
// pick only by its own files among it and by the last few, whose place those take or leave.
std::vector<PayloadFile> PickPayloadFiles(const std::vector<std::filesystem::path>& roots, uintmax_t totalBytes,
                                          uintmax_t maxFileBytes = 4u << 20);

}  // namespace sp::bench

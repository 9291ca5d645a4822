#pragma once
// The install benchmark's payload: real files of this machine, picked evenly from the sorted list of
// every regular file below a few system folders, until a given size is reached.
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

// Every `stride`-th file of the sorted list (starting over one further on when the list ends) with a
// path a Windows drive can hold, until at least `totalBytes` are picked; each file at most
// `maxFileBytes`. The stride spreads the picks over the whole list. The same folders give the same
// files.
std::vector<PayloadFile> PickPayloadFiles(const std::vector<std::filesystem::path>& roots, uintmax_t totalBytes,
                                          uintmax_t maxFileBytes = 4u << 20);

}  // namespace sp::bench

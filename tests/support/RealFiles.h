#pragma once
// Real files found on this machine (programs, libraries, text), for codec tests and benchmarks that must
// not rest on synthetic data alone.
#include <cstdint>
#include <string>
#include <vector>

namespace sp::test {

struct RealFile {
    std::string path;
    std::vector<uint8_t> bytes;
};

// Files taken in turn from programs, shared libraries and texts, in a stable order, until about
// `totalBytes` are gathered; each file at most `maxFileBytes`.
std::vector<RealFile> RealFileCorpus(size_t totalBytes, size_t maxFileBytes = 2u << 20);

}  // namespace sp::test

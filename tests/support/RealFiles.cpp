/*
 * Gathers real files from fixed system directories. RealFileCorpus builds a sorted pool of paths
 * per directory, then goes round the pools taking one file from each until the byte target is met
 * or no pool has a pick left. A missing directory just gives an empty pool.
 */
#include "support/RealFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sp::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> RegularFilesUnder(const fs::path& root, size_t maxFileBytes) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code e;
        if (it->is_regular_file(e) && !it->is_symlink(e)) {
            // Links are left out above, since is_regular_file follows them and one file could be
            // listed twice.
            const auto size = it->file_size(e);
            if (!e && size >= 4096 && size <= maxFileBytes) files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<RealFile> RealFileCorpus(size_t totalBytes, size_t maxFileBytes) {
    const fs::path roots[] = {"/usr/bin", "/usr/lib/x86_64-linux-gnu", "/usr/share/common-licenses",
                              "/usr/share/doc", "/usr/include"};
    std::vector<std::vector<fs::path>> pools;
    for (const auto& root : roots) pools.push_back(RegularFilesUnder(root, maxFileBytes));

    std::vector<RealFile> corpus;
    size_t gathered = 0;
    for (size_t round = 0; gathered < totalBytes; ++round) {
        bool any = false;
        for (const auto& pool : pools) {
            // Spread each pool's picks over the whole sorted list.
            const size_t stride = std::max<size_t>(1, pool.size() / 64);
            // The index rises with the round, so no file is picked twice. With 1000 files the
            // stride is 15: rounds 0 to 63 give 0 to 945, and round 64 gives 961.
            const size_t index = (round * stride) + round / 64;
            if (index >= pool.size() || gathered >= totalBytes) continue;
            any = true;
            RealFile file{pool[index].string(), ReadAll(pool[index])};
            gathered += file.bytes.size();
            corpus.push_back(std::move(file));
        }
        // A pool that has run out stays out, so a round without a pick ends the search short of
        // the target.
        if (!any) break;
    }
    return corpus;
}

}  // namespace sp::test

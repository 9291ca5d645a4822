#include "bench/install/PayloadFiles.h"

#include <algorithm>
#include <utility>

#include "bench/install/WindowsNames.h"

namespace sp::bench {
namespace {

namespace fs = std::filesystem;

std::vector<PayloadFile> RegularFilesUnder(const std::vector<fs::path>& roots, uintmax_t maxFileBytes) {
    std::vector<PayloadFile> files;
    for (const auto& root : roots) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            std::error_code e;
            if (it->is_symlink(e) || !it->is_regular_file(e)) continue;
            const uintmax_t size = it->file_size(e);
            if (e || size == 0 || size > maxFileBytes) continue;
            files.push_back({it->path(), it->path().relative_path().generic_string(), size});
        }
    }
    return files;
}

// FNV-1a, 64 bits: the same on every machine and in every build.
uint64_t PathHash(const std::string& path) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char c : path) hash = (hash ^ c) * 0x100000001b3u;
    return hash;
}

}  // namespace

const std::vector<fs::path>& PayloadRoots() {
    static const std::vector<fs::path> roots = {"/usr/bin", "/usr/include", "/usr/lib/x86_64-linux-gnu",
                                                "/usr/share"};
    return roots;
}

std::vector<PayloadFile> PickPayloadFiles(const std::vector<fs::path>& roots, uintmax_t totalBytes,
                                          uintmax_t maxFileBytes) {
    std::vector<PayloadFile> all = RegularFilesUnder(roots, maxFileBytes);
    std::vector<std::pair<uint64_t, size_t>> order;
    order.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) order.emplace_back(PathHash(all[i].relativePath), i);
    std::sort(order.begin(), order.end());

    WindowsNameFilter names;
    std::vector<PayloadFile> picked;
    uintmax_t gathered = 0;
    for (const auto& [hash, index] : order) {
        if (gathered >= totalBytes) break;
        if (!names.Admit(all[index].relativePath)) continue;
        picked.push_back(all[index]);
        gathered += all[index].size;
    }
    std::sort(picked.begin(), picked.end(),
              [](const PayloadFile& a, const PayloadFile& b) { return a.relativePath < b.relativePath; });
    return picked;
}

}  // namespace sp::bench

#include "bench/install/PayloadFiles.h"

#include <algorithm>
#include <numeric>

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
    std::sort(files.begin(), files.end(),
              [](const PayloadFile& a, const PayloadFile& b) { return a.relativePath < b.relativePath; });
    return files;
}

}  // namespace

const std::vector<fs::path>& PayloadRoots() {
    static const std::vector<fs::path> roots = {"/usr/bin", "/usr/include", "/usr/lib/x86_64-linux-gnu",
                                                "/usr/share"};
    return roots;
}

std::vector<PayloadFile> PickPayloadFiles(const std::vector<fs::path>& roots, uintmax_t totalBytes,
                                          uintmax_t maxFileBytes) {
    const std::vector<PayloadFile> all = RegularFilesUnder(roots, maxFileBytes);
    const uintmax_t available = std::accumulate(all.begin(), all.end(), uintmax_t{0},
                                                [](uintmax_t sum, const PayloadFile& f) { return sum + f.size; });
    const size_t stride = std::max<size_t>(1, static_cast<size_t>(available / std::max<uintmax_t>(1, totalBytes)));

    WindowsNameFilter names;
    std::vector<PayloadFile> picked;
    uintmax_t gathered = 0;
    for (size_t start = 0; start < stride && gathered < totalBytes; ++start) {
        for (size_t i = start; i < all.size() && gathered < totalBytes; i += stride) {
            if (!names.Admit(all[i].relativePath)) continue;
            picked.push_back(all[i]);
            gathered += all[i].size;
        }
    }
    return picked;
}

}  // namespace sp::bench

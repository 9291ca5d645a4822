/*
 * Moves whole files between memory and disk in binary mode, runs shell commands silently and gives
 * each test an empty directory to work in.
 */
#include "support/InteropFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sp::test {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, because an iterator on a failed stream
    // already equals the end iterator.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int RunQuiet(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::canonical("/proc/self/exe").parent_path().parent_path() / "interop-work" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace sp::test

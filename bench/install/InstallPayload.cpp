// Writes the install benchmark's payload: real files of this machine (the codec benchmarks' corpus:
// programs, shared libraries, texts, headers), each under its path relative to the file system's root,
// into a folder, until at least the asked number of megabytes is there. Files whose path Windows could
// not hold as it is are left out, so that the installed copy can be compared file by file.
// Usage: bench_install_payload FOLDER [MEGABYTES=32]; prints "FILES files, BYTES bytes".
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/install/WindowsNames.h"
#include "support/RealFiles.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    const long megabytes = argc > 2 ? std::atol(argv[2]) : 32;
    if (argc < 2 || argc > 3 || megabytes <= 0) {
        std::fprintf(stderr, "usage: bench_install_payload FOLDER [MEGABYTES=32]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const size_t wanted = static_cast<size_t>(megabytes) << 20;
    try {
        // Twice the size asked for, so that the files left out are made up for from the same order.
        const auto corpus = sp::test::RealFileCorpus(2 * wanted);
        sp::bench::WindowsNameFilter names;
        size_t files = 0;
        size_t bytes = 0;
        for (const auto& file : corpus) {
            if (bytes >= wanted) break;
            const std::string relative = fs::path(file.path).relative_path().generic_string();
            if (!names.Admit(relative)) continue;
            WriteFile(folder / relative, file.bytes);
            ++files;
            bytes += file.bytes.size();
        }
        if (bytes < wanted) {
            std::fprintf(stderr, "bench_install_payload: only %zu bytes of real files found\n", bytes);
            return 1;
        }
        std::printf("%zu files, %zu bytes\n", files, bytes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_install_payload: %s\n", error.what());
        return 1;
    }
    return 0;
}

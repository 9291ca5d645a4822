// Writes the install benchmark's payload: real files of this machine (PayloadFiles.h), each copied under
// its path relative to the file system's root into a folder, until at least the asked number of
// megabytes is there. Files whose path Windows could not hold as it is are left out, so that the
// installed copy can be compared file by file.
// Usage: bench_install_payload FOLDER [MEGABYTES=32]; prints "FILES files, BYTES bytes".
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/install/PayloadFiles.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const long megabytes = argc > 2 ? std::atol(argv[2]) : 32;
    if (argc < 2 || argc > 3 || megabytes <= 0) {
        std::fprintf(stderr, "usage: bench_install_payload FOLDER [MEGABYTES=32]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const uintmax_t wanted = static_cast<uintmax_t>(megabytes) << 20;
    try {
        const auto files = sp::bench::PickPayloadFiles(sp::bench::PayloadRoots(), wanted);
        uintmax_t bytes = 0;
        for (const auto& file : files) {
            const fs::path target = folder / file.relativePath;
            fs::create_directories(target.parent_path());
            fs::copy_file(file.source, target, fs::copy_options::overwrite_existing);
            bytes += fs::file_size(target);
        }
        if (bytes < wanted) {
            std::fprintf(stderr, "bench_install_payload: only %ju bytes of real files found\n", bytes);
            return 1;
        }
        std::printf("%zu files, %ju bytes\n", files.size(), bytes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_install_payload: %s\n", error.what());
        return 1;
    }
    return 0;
}

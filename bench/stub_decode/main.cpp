// stub_decode.exe ARCHIVE [ROUNDS]: how fast the setup program's own decoders run, built as the stub is
// (same preset, same flags): expands every entry of an archive (made by `setuppack create`) from memory
// into nothing, ROUNDS times (default 5), and prints the expanded size, the fastest round and its MB/s.
// Run under Wine's 64-bit loader (`wine64`), where the decoders run at the machine's own speed.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/ArchiveWalk.h"
#include "archive/Compress.h"
#include "base/Stream.h"

namespace {

class NullStream : public sp::Stream {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void*, int32_t count) override { return count; }
    int64_t Seek(int64_t, sp::SeekOrigin) override { return 0; }
};

// Expands every entry once; the number of bytes expanded.
int64_t ExpandAll(const std::vector<uint8_t>& bytes) {
    sp::MemoryStream stream(bytes);
    sp::TCompress comp;
    sp::ArchiveWalk walk(comp, stream);
    int64_t expanded = 0;
    while (walk.Next()) {
        const sp::EntryHeader& entry = walk.Entry();
        NullStream sink;
        comp.ExpandEntry(sink, stream, entry.Lock, walk.MethodId(), entry.Method, entry.Checksum, entry.ExpandedSize,
                         entry.StoredSize);
        expanded += entry.ExpandedSize;
    }
    return expanded;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: stub_decode ARCHIVE [ROUNDS]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 5;
    double best = 1e30;
    int64_t expanded = 0;
    try {
        for (int round = 0; round < rounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            expanded = ExpandAll(bytes);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (took.count() < best) best = took.count();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stub_decode: %s\n", error.what());
        return 1;
    }
    std::printf("%lld bytes expanded, fastest of %d rounds %.3f s, %.1f MB/s\n", static_cast<long long>(expanded),
                rounds, best, static_cast<double>(expanded) / best / 1e6);
    return 0;
}

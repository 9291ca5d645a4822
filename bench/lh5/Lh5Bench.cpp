// LH5 codec benchmark: our encoder and decoder over real files of the machine, against lhasa extracting
// the same streams and jlha compressing the same files, measured in the same run.
//
//   bench_lh5 [corpus megabytes, default 32]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "archive/RunCodec.h"
#include "bench/lh5/Lh5BenchTools.h"
#include "support/LhaArchive.h"
#include "support/RealFiles.h"

namespace sp::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPasses = 3;

std::vector<uint8_t> RunLh5(const std::vector<uint8_t>& input, bool expand, int32_t count) {
    MemoryStream source(input);
    MemoryStream destination;
    CodecPass pass;
    pass.source = &source;
    pass.destination = &destination;
    pass.sourceSize = static_cast<int32_t>(input.size());
    pass.expandedSize = count;
    pass.method = kMethodLh5;
    pass.expand = expand;
    pass.compressBudget = kUnlimitedBudget;
    TCompThreadSafety state;
    uint32_t checksum = 0;
    RunCodecPass(state, pass, checksum);
    return destination.Bytes();
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shortest of kPasses runs of `body`, in seconds.
template <typename Body>
double BestSeconds(Body body) {
    double best = 1e30;
    for (int i = 0; i < kPasses; ++i) {
        const auto start = Clock::now();
        body();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

double MegabytesPerSecond(size_t bytes, double seconds) { return static_cast<double>(bytes) / 1e6 / seconds; }

int Main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 32;
    const auto corpus = test::RealFileCorpus(megabytes << 20);
    const fs::path work = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bench-work" / "lh5";
    fs::remove_all(work);
    fs::create_directories(work);

    size_t total = 0;
    std::vector<std::string> names;
    std::vector<uint8_t> everything;
    for (const auto& file : corpus) {
        names.push_back("f" + std::to_string(names.size()));
        WriteFile(work / names.back(), file.bytes);
        everything.insert(everything.end(), file.bytes.begin(), file.bytes.end());
        total += file.bytes.size();
    }
    std::printf("corpus: %zu real files, %.1f MB\n", corpus.size(), static_cast<double>(total) / 1e6);

    // Our codec, in memory through the byte layer.
    std::vector<std::vector<uint8_t>> coded(corpus.size());
    const double encodeSeconds = BestSeconds([&] {
        for (size_t i = 0; i < corpus.size(); ++i) coded[i] = RunLh5(corpus[i].bytes, false, 0);
    });
    const double decodeSeconds = BestSeconds([&] {
        for (size_t i = 0; i < corpus.size(); ++i) {
            if (RunLh5(coded[i], true, static_cast<int32_t>(corpus[i].bytes.size())) != corpus[i].bytes) {
                std::fprintf(stderr, "round trip failed: %s\n", corpus[i].path.c_str());
                std::exit(1);
            }
        }
    });

    // lhasa extracts our streams (to stdout, discarded), after checking every CRC once.
    std::vector<uint8_t> archive;
    size_t ourCoded = 0;
    for (size_t i = 0; i < corpus.size(); ++i) {
        auto member = test::MakeLevel0Archive("-lh5-", names[i], coded[i], corpus[i].bytes);
        member.pop_back();
        archive.insert(archive.end(), member.begin(), member.end());
        ourCoded += coded[i].size();
    }
    archive.push_back(0);
    WriteFile(work / "ours.lzh", archive);
    RunQuietly("lhasa -tq " + (work / "ours.lzh").string());
    const double lhasaSeconds = BestWallSeconds("lhasa -pq " + (work / "ours.lzh").string(), kPasses);

    // jlha compresses the same files: the command (JVM start included) and the warmed-up library.
    std::string fileList;
    for (const auto& name : names) fileList += " " + name;
    const double jlhaSeconds =
        BestWallSeconds("cd " + work.string() + " && rm -f jlha.lzh && jlha aq jlha.lzh" + fileList, 2);
    std::vector<std::string> paths;
    for (const auto& name : names) paths.push_back((work / name).string());
    const auto libraryPasses = JavaLh5EncodePasses(work, paths, kPasses);
    const double librarySeconds = *std::min_element(libraryPasses.begin(), libraryPasses.end());

    // Sizes over the members jlha compressed with -lh5-.
    std::map<std::string, size_t> index;
    for (size_t i = 0; i < names.size(); ++i) index[names[i]] = i;
    size_t jlhaLh5 = 0, oursSameFiles = 0, jlhaAll = 0;
    for (const auto& member : test::ReadLhaArchive(ReadFile(work / "jlha.lzh"))) {
        jlhaAll += member.coded.size();
        if (member.method != "-lh5-") continue;
        jlhaLh5 += member.coded.size();
        oursSameFiles += coded[index.at(member.name)].size();
    }

    // Peak memory of the command-line codec over the whole corpus as one file.
    WriteFile(work / "all.bin", everything);
    const std::string tool = SP_SETUPPACK_PATH;
    const long encodeKb = PeakResidentKilobytes(tool + " encode -m lh5 " + (work / "all.bin").string() + " " +
                                                (work / "all.lh5").string());
    const long decodeKb = PeakResidentKilobytes(tool + " decode -m lh5 -s " + std::to_string(everything.size()) +
                                                " " + (work / "all.lh5").string() + " " + (work / "back.bin").string());
    const long storeKb = PeakResidentKilobytes(tool + " encode -m non " + (work / "all.bin").string() + " " +
                                               (work / "all.non").string());
    if (ReadFile(work / "back.bin") != everything) {
        std::fprintf(stderr, "setuppack round trip failed\n");
        return 1;
    }

    const double encode = MegabytesPerSecond(total, encodeSeconds);
    const double decode = MegabytesPerSecond(total, decodeSeconds);
    const double lhasa = MegabytesPerSecond(total, lhasaSeconds);
    const double jlha = MegabytesPerSecond(total, jlhaSeconds);
    const double library = MegabytesPerSecond(total, librarySeconds);
    std::printf("decode: ours %.1f MB/s, lhasa -p %.1f MB/s: %.2fx (target 2x)\n", decode, lhasa, decode / lhasa);
    std::printf("encode: ours %.1f MB/s, jlha a %.1f MB/s: %.2fx; jlha library warmed up %.1f MB/s: %.2fx "
                "(target 3x)\n",
                encode, jlha, encode / jlha, library, encode / library);
    std::printf("size: ours %zu bytes (%.1f%% of the input); jlha -lh5- members %zu bytes, ours for the same "
                "files %zu: %+.2f%% (target within 2%%); jlha archive data in all %zu\n",
                ourCoded, 100.0 * static_cast<double>(ourCoded) / static_cast<double>(total), jlhaLh5,
                oursSameFiles, 100.0 * (static_cast<double>(oursSameFiles) / static_cast<double>(jlhaLh5) - 1.0),
                jlhaAll);
    std::printf("peak memory over %.1f MB: setuppack encode -m lh5 %.1f MB (target under 16 MB), decode -m lh5 "
                "%.1f MB, encode -m non %.1f MB\n",
                static_cast<double>(total) / 1e6, encodeKb / 1024.0, decodeKb / 1024.0, storeKb / 1024.0);
    return 0;
}

}  // namespace
}  // namespace sp::bench

int main(int argc, char** argv) { return sp::bench::Main(argc, argv); }

// LH5 codec benchmark: our encoder and decoder over real files of the machine, against lhasa extracting
// the same streams and jlha compressing the same files, measured in the same run.
//
//   bench_lh5 [corpus megabytes, default 32]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "bench/lh5/Lh5BenchTools.h"
#include "support/CodecRuns.h"
#include "support/InteropFiles.h"
#include "support/LhaArchive.h"
#include "support/RealFiles.h"

namespace sp::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Repeats behind each best time in Main, except for the jlha command, which gets 2.
constexpr int kPasses = 3;

// The shortest of kPasses runs of `body`.
template <typename Body>
Timing BestInProcess(Body body) {
    // Starts at 1e30 in both fields, so the first pass replaces it.
    Timing best;
    for (int i = 0; i < kPasses; ++i) {
        const double cpuStart = ProcessCpuSeconds();
        const auto start = Clock::now();
        body();
        best.KeepBest({std::chrono::duration<double>(Clock::now() - start).count(), ProcessCpuSeconds() - cpuStart});
    }
    return best;
}

// Throughput in MB/s by wall time and by CPU time.
struct Speed {
    double wall;
    double cpu;
};

// A megabyte is 1e6 bytes here, while the corpus size is requested in units of 2^20: 33,554,432
// bytes in 0.5 s give 67.1 MB/s.
Speed SpeedOf(size_t bytes, const Timing& t) {
    const double megabytes = static_cast<double>(bytes) / 1e6;
    return {megabytes / t.wall, megabytes / t.cpu};
}

// The factors divide our speed by the other one, so 2.00x means twice as fast. The target is only
// printed, not checked.
void PrintComparison(const char* what, const Speed& ours, const char* other, const Speed& theirs, const char* target) {
    std::printf("%s: ours %.1f MB/s (CPU %.1f), %s %.1f MB/s (CPU %.1f): %.2fx by wall time, %.2fx by CPU time "
                "(target %s)\n",
                what, ours.wall, ours.cpu, other, theirs.wall, theirs.cpu, ours.wall / theirs.wall, ours.cpu / theirs.cpu,
                target);
}

// Runs in stages that feed each other: corpus files, our streams, the archives built from them,
// then the report. An empty corpus or a mismatch returns 1, and a failing command raises out of
// here.
int Main(size_t megabytes) {
    const auto corpus = test::RealFileCorpus(megabytes << 20);
    if (corpus.empty()) {
        std::fprintf(stderr, "bench_lh5: no readable files found for the corpus\n");
        return 1;
    }
    // Two levels above the executable: /build/bin/bench_lh5 works in /build/bench-work/lh5,
    // whatever the current directory is.
    const fs::path work = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bench-work" / "lh5";
    // Emptied first, so that no archive of an earlier run is read as a result of this one.
    fs::remove_all(work);
    fs::create_directories(work);

    size_t total = 0;
    std::vector<std::string> names;
    std::vector<uint8_t> everything;
    for (const auto& file : corpus) {
        // The names f0, f1 and so on follow the corpus order and need no quoting in the shell
        // commands below; they also lead from an archive member back to its stream.
        names.push_back("f" + std::to_string(names.size()));
        test::WriteFile(work / names.back(), file.bytes);
        everything.insert(everything.end(), file.bytes.begin(), file.bytes.end());
        total += file.bytes.size();
    }
    std::printf("corpus: %zu real files, %.1f MB\n", corpus.size(), static_cast<double>(total) / 1e6);

    // Our codec, in memory through the byte layer.
    std::vector<std::vector<uint8_t>> coded(corpus.size());
    // Each pass overwrites the streams, and those of the last pass are used in all later stages.
    const Timing encodeTime = BestInProcess([&] {
        for (size_t i = 0; i < corpus.size(); ++i) coded[i] = test::EncodeWhole(corpus[i].bytes, kMethodLh5);
    });
    const Timing decodeTime = BestInProcess([&] {
        for (size_t i = 0; i < corpus.size(); ++i) {
            // The comparison is part of the timed body, so its cost counts towards decoding.
            if (test::DecodeWhole(coded[i], kMethodLh5, static_cast<int32_t>(corpus[i].bytes.size())) != corpus[i].bytes) {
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
        // Drops the zero byte that ends each one-member archive, as a reader would stop there; one
        // such byte is added after the last member.
        member.pop_back();
        archive.insert(archive.end(), member.begin(), member.end());
        ourCoded += coded[i].size();
    }
    archive.push_back(0);
    test::WriteFile(work / "ours.lzh", archive);
    // Raises on a non-zero exit, so an archive that lhasa rejects is never timed.
    RunQuietly("lhasa -tq " + (work / "ours.lzh").string());
    const Timing lhasaTime = BestTimes("lhasa -pq " + (work / "ours.lzh").string(), kPasses);

    // jlha compresses the same files: the command (JVM start included) and the warmed-up library.
    std::string fileList;
    for (const auto& name : names) fileList += " " + name;
    // The old archive is removed within the command, so each run starts without one; the removal
    // is part of the time.
    const Timing jlhaTime = BestTimes("cd " + work.string() + " && rm -f jlha.lzh && jlha aq jlha.lzh" + fileList, 2);
    // Full paths, because the Java command is run without changing to the work directory.
    std::vector<std::string> paths;
    for (const auto& name : names) paths.push_back((work / name).string());
    const Timing libraryTime = JavaLh5EncodeBest(work, paths, kPasses);

    // The archivers as whole commands over the same files: setuppack create compresses files on every
    // core (and, with -j 1, on one thread), jlha a as it comes.
    const std::string tool = SP_SETUPPACK_PATH;
    const std::string create = "cd " + work.string() + " && " + tool + " create -m lh5";
    const Timing createTime = BestTimes(create + " ours.arc" + fileList, kPasses);
    const Timing createOneTime = BestTimes(create + " -j 1 ours-1.arc" + fileList, kPasses);
    // The number of threads may change the time but not a single byte of the archive.
    if (test::ReadFile(work / "ours.arc") != test::ReadFile(work / "ours-1.arc")) {
        std::fprintf(stderr, "setuppack create gave different archives on one thread and on several\n");
        return 1;
    }

    // Sizes over the members jlha compressed with -lh5-.
    std::map<std::string, size_t> index;
    for (size_t i = 0; i < names.size(); ++i) index[names[i]] = i;
    size_t jlhaLh5 = 0, oursSameFiles = 0, jlhaAll = 0;
    for (const auto& member : test::ReadLhaArchive(test::ReadFile(work / "jlha.lzh"))) {
        // Counts every member, while the two sums below leave out those jlha stored by another
        // method, so that both sides cover the same files.
        jlhaAll += member.coded.size();
        if (member.method != "-lh5-") continue;
        jlhaLh5 += member.coded.size();
        // at raises if jlha lists a name that is not in the corpus, rather than adding a zero
        // size.
        oursSameFiles += coded[index.at(member.name)].size();
    }

    // Peak memory of the command-line codec over the whole corpus as one file.
    test::WriteFile(work / "all.bin", everything);
    const long encodeKb = PeakResidentKilobytes(tool + " encode -m lh5 " + (work / "all.bin").string() + " " +
                                                (work / "all.lh5").string());
    // The decoder is told the plain size, just as DecodeWhole is above.
    const long decodeKb = PeakResidentKilobytes(tool + " decode -m lh5 -s " + std::to_string(everything.size()) +
                                                " " + (work / "all.lh5").string() + " " + (work / "back.bin").string());
    const long storeKb = PeakResidentKilobytes(tool + " encode -m non " + (work / "all.bin").string() + " " +
                                               (work / "all.non").string());
    // Compared before anything is reported, so the memory figures belong to a correct round trip.
    if (test::ReadFile(work / "back.bin") != everything) {
        std::fprintf(stderr, "setuppack round trip failed\n");
        return 1;
    }

    // Every speed is taken over the plain size, for decoding as well, so the factors are plain
    // ratios of times.
    PrintComparison("decode", SpeedOf(total, decodeTime), "lhasa -p", SpeedOf(total, lhasaTime), "2x");
    PrintComparison("encode, one stream at a time", SpeedOf(total, encodeTime), "jlha a", SpeedOf(total, jlhaTime),
                    "3x for the archiver, below");
    PrintComparison("encode, one stream at a time", SpeedOf(total, encodeTime), "jlha's library warmed up (in-JVM passes)",
                    SpeedOf(total, libraryTime), "none");
    PrintComparison("archive", SpeedOf(total, createTime), "jlha a", SpeedOf(total, jlhaTime), "3x");
    std::printf("  (setuppack create -m lh5 on %u cores; on one thread (-j 1) %.1f MB/s, %.2fx by wall time)\n",
                std::thread::hardware_concurrency(), SpeedOf(total, createOneTime).wall,
                SpeedOf(total, createOneTime).wall / SpeedOf(total, jlhaTime).wall);
    // The difference is relative to jlha: 980 bytes against 1000 print as -2.00%, so a negative
    // figure means ours are smaller.
    std::printf("size: ours %zu bytes (%.1f%% of the input); jlha -lh5- members %zu bytes, ours for the same "
                "files %zu: %+.2f%% (target within 2%%); jlha archive data in all %zu\n",
                ourCoded, 100.0 * static_cast<double>(ourCoded) / static_cast<double>(total), jlhaLh5,
                oursSameFiles, 100.0 * (static_cast<double>(oursSameFiles) / static_cast<double>(jlhaLh5) - 1.0),
                jlhaAll);
    std::printf("our streams' FNV-1a hash: %016llx\n", static_cast<unsigned long long>(test::StreamsHash(coded)));
    // The memory figures are kilobytes divided by 1024, unlike the corpus size beside them, which
    // is in units of 1e6 bytes.
    std::printf("peak memory over %.1f MB: setuppack encode -m lh5 %.1f MB (target under 16 MB), decode -m lh5 "
                "%.1f MB, encode -m non %.1f MB\n",
                static_cast<double>(total) / 1e6, encodeKb / 1024.0, decodeKb / 1024.0, storeKb / 1024.0);
    return 0;
}

}  // namespace
}  // namespace sp::bench

int main(int argc, char** argv) {
    CLI::App app("LH5 codec benchmark", "bench_lh5");
    size_t megabytes = 32;
    // The upper limit gives 4096 << 20 = 4,294,967,296 bytes, which needs a size_t wider than 32
    // bits.
    app.add_option("megabytes", megabytes, "corpus size in MB")->check(CLI::Range(1, 4096));
    // Returns from main by itself on bad arguments or a help request, so the benchmark does not
    // start.
    CLI11_PARSE(app, argc, argv);
    return sp::bench::Main(megabytes);
}

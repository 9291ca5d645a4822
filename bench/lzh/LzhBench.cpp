// LZH codec benchmark: encodes and decodes a corpus of real files in memory and prints the throughput of
// each direction, next to lhasa extracting the same streams as "-lh1-" and the jlha Java library encoding
// the same files as "-lh1-", measured in the same run; then the peak memory of `setuppack decode -m lzh`.
//
//   bench_lzh [corpus megabytes, default 8] [--codec-only]   (--codec-only: our two directions alone)
#include <CLI/CLI.hpp>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "bench/lzh/ExternalTools.h"
#include "support/CodecRuns.h"
#include "support/InteropFiles.h"
#include "support/LhaArchive.h"
#include "support/RealFiles.h"

namespace sp::bench {
namespace {

namespace fs = std::filesystem;

// Tries for in-memory decoding and for each timed command. The table's row labels spell out "best
// of 3" and "best of 6" as plain text, so they must change together with these two constants.
constexpr int kRuns = 3;
constexpr int kJavaPasses = 6;

// CPU time of the calling thread alone: time spent sleeping or waiting is not counted, and neither
// is work done on other threads.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of the fastest of `runs` runs: other load on the machine disturbs it less than wall time.
template <typename F>
double BestSeconds(int runs, F&& work) {
    // Larger than any real measurement, so the first run always replaces it; with zero runs it
    // would be returned as it is.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double start = ThreadCpuSeconds();
        work();
        best = std::min(best, ThreadCpuSeconds() - start);
    }
    return best;
}

// Decimal megabytes, while the corpus size is requested in units of 2^20 bytes: a full 8 << 20 =
// 8,388,608 bytes prints as 8.39 MB.
double Mb(size_t bytes) { return static_cast<double>(bytes) / 1e6; }

int Main(size_t megabytes, bool codecOnly) {
    const auto corpus = test::RealFileCorpus(megabytes << 20, 2u << 20);
    // Everything below needs at least one file: the percentages divide by the corpus size, and
    // corpus[largest] starts at index 0.
    if (corpus.empty()) {
        std::fprintf(stderr, "bench_lzh: no readable files found for the corpus\n");
        return 1;
    }
    size_t total = 0;
    for (const auto& file : corpus) total += file.bytes.size();
    std::printf("corpus: %zu real files, %.2f MB\n", corpus.size(), Mb(total));

    // Slot i holds the stream of corpus[i]. Each encoding pass overwrites the slots, and decoding,
    // the archive and the largest-file test all rely on this shared order.
    std::vector<std::vector<uint8_t>> coded(corpus.size());
    // As many encoding runs as the Java encoder makes passes, so each side's best comes from as many tries.
    const double encodeSeconds = BestSeconds(kJavaPasses, [&] {
        for (size_t i = 0; i < corpus.size(); ++i) coded[i] = test::EncodeWhole(corpus[i].bytes, kMethodLzh);
    });
    size_t codedTotal = 0;
    for (const auto& c : coded) codedTotal += c.size();
    bool roundTrip = true;
    // The comparison with the input runs inside the timed work, so its cost is part of the decode
    // time. Once one file differs, roundTrip stays false for the remaining runs.
    const double decodeSeconds = BestSeconds(kRuns, [&] {
        for (size_t i = 0; i < corpus.size(); ++i) {
            const auto out = test::DecodeWhole(coded[i], kMethodLzh, static_cast<int32_t>(corpus[i].bytes.size()));
            roundTrip = roundTrip && out == corpus[i].bytes;
        }
    });
    // Checked before any speed is printed, so a codec that loses data yields no figures.
    if (!roundTrip) {
        std::printf("ROUND TRIP FAILED\n");
        return 1;
    }
    // The hash covers the coded bytes, so over an unchanged corpus a different value shows that
    // the encoder's output changed even where the total size did not.
    std::printf("coded: %.2f MB (%.1f%% of the input), streams' FNV-1a hash %016llx\n", Mb(codedTotal),
                100.0 * Mb(codedTotal) / Mb(total), static_cast<unsigned long long>(test::StreamsHash(coded)));
    if (codecOnly) {
        std::printf("encode %.2f MB/s, decode %.2f MB/s\n", Mb(total) / encodeSeconds, Mb(total) / decodeSeconds);
        return 0;
    }

    // Two parent steps lead from the program file to the folder above its own: /b/bench/bench_lzh
    // gives /b/lzh-bench. The folder is emptied first, so files left by an earlier run cannot mix
    // with this one's.
    const fs::path work = fs::canonical("/proc/self/exe").parent_path().parent_path() / "lzh-bench";
    fs::remove_all(work);
    fs::create_directories(work / "out");
    std::vector<uint8_t> archive;
    std::vector<std::string> files;
    size_t largest = 0;
    for (size_t i = 0; i < corpus.size(); ++i) {
        auto member = test::MakeLevel0Archive("-lh1-", "f" + std::to_string(i), coded[i], corpus[i].bytes);
        // Each member comes as a complete archive whose last byte is the end mark. That byte is
        // dropped here and a single zero is added after the loop, since a reader would otherwise
        // stop after the first member.
        archive.insert(archive.end(), member.begin(), member.end() - 1);
        files.push_back((work / ("f" + std::to_string(i))).string());
        test::WriteFile(files.back(), corpus[i].bytes);
        // The strict comparison keeps the first of several equally large files.
        if (corpus[i].bytes.size() > corpus[largest].bytes.size()) largest = i;
    }
    archive.push_back(0);
    test::WriteFile(work / "ours.lzh", archive);
    const std::string archivePath = (work / "ours.lzh").string();
    // The f option overwrites without asking, which the second and third runs need because the
    // first has already filled the out folder. The -t run below decodes and checks the members
    // without writing files, so the gap between the two is roughly the cost of output.
    const ProcessTime lhasaExtract = BestRun("lhasa -xfq2w=" + (work / "out").string() + " " + archivePath, kRuns);
    const ProcessTime lhasaTest = BestRun("lhasa -tq2 " + archivePath, kRuns);
    const JavaEncodeTimes java = JavaLh1Encode(work, files, kJavaPasses);
    // The fastest pass stands for the encoder after the JIT has warmed up; the first pass is
    // printed separately as the cold figure.
    const double javaBestPass = *std::min_element(java.passCpu.begin(), java.passCpu.end());

    // Our archiver as a whole command over the same files: on every core, and on one thread.
    std::string fileList;
    for (const auto& file : files) fileList += " " + file;
    const std::string create = std::string(SP_SETUPPACK_PATH) + " create -m lzh ";
    const ProcessTime createAll = BestRun(create + (work / "ours.arc").string() + fileList, kRuns);
    const ProcessTime createOne = BestRun(create + "-j 1 " + (work / "ours-1.arc").string() + fileList, kRuns);
    // The number of threads must not affect the archive's bytes, otherwise the two timings would
    // not describe the same work.
    if (test::ReadFile(work / "ours.arc") != test::ReadFile(work / "ours-1.arc")) {
        std::fprintf(stderr, "bench_lzh: setuppack create gave different archives on one thread and on several\n");
        return 1;
    }

    // A bare stream without an archive header, so the decode command is given the unpacked size
    // through -s.
    const fs::path largestCoded = work / "largest.lzh1";
    test::WriteFile(largestCoded, coded[largest]);
    const std::string decodeCommand = std::string(SP_SETUPPACK_PATH) + " decode -m lzh -s " +
                                      std::to_string(corpus[largest].bytes.size()) + " " +
                                      largestCoded.string() + " " + (work / "largest.out").string();
    // Memory is measured in a run of its own, apart from the timed runs of the same command.
    const long peakKb = PeakResidentKilobytes(decodeCommand);
    const ProcessTime setuppackDecode = BestRun(decodeCommand, kRuns);

    // The size passed in is that of the unpacked data for both directions, so encode and decode
    // speeds compare directly: 8 MB in 0.5 s prints 16.00.
    const auto row = [&](const char* what, double seconds, double megabytes) {
        std::printf("%-52s %8.3f %8.2f\n", what, seconds, megabytes / seconds);
    };
    std::printf("\n%-52s %8s %8s\n", "CPU time (wall time in brackets where it differs)", "seconds", "MB/s");
    row("LzhCompress, in memory, best of 6", encodeSeconds, Mb(total));
    row("LzhExpand, in memory, best of 3", decodeSeconds, Mb(total));
    row("lhasa -x of our streams as -lh1-, process, best of 3", lhasaExtract.cpu, Mb(total));
    std::printf("%-52s [%7.3f]\n", "", lhasaExtract.wall);
    row("lhasa -t of the same archive, process, best of 3", lhasaTest.cpu, Mb(total));
    row("jlha -lh1- encoder, encoding thread, best of 6 passes", javaBestPass, Mb(total));
    row("jlha -lh1- encoder, first pass (cold JIT)", java.passCpu.front(), Mb(total));
    row("jlha -lh1- archive writer, whole JVM process", java.process.cpu, Mb(total));
    std::printf("%-52s [%7.3f]\n", "", java.process.wall);
    row("setuppack create -m lzh of the files, process", createAll.cpu, Mb(total));
    std::printf("%-52s [%7.3f]  on %u cores\n", "", createAll.wall, std::thread::hardware_concurrency());
    row("setuppack create -m lzh -j 1 (one thread), process", createOne.cpu, Mb(total));
    std::printf("%-52s [%7.3f]\n", "", createOne.wall);
    row("setuppack decode -m lzh of the largest file, process", setuppackDecode.cpu,
        Mb(corpus[largest].bytes.size()));

    // Each ratio is the other tool's time divided by ours over the same files, so above 1 means
    // ours is faster: 0.30 s against 0.15 s gives 2.00x. The lhasa times are for a whole process,
    // ours for the in-memory calls alone.
    std::printf("\ndecode vs lhasa -x:                 %.2fx (target 1.5x)\n", lhasaExtract.cpu / decodeSeconds);
    std::printf("decode vs lhasa -t:                 %.2fx\n", lhasaTest.cpu / decodeSeconds);
    std::printf("encode vs jlha, best warm pass:     %.2fx (target 2x)\n", javaBestPass / encodeSeconds);
    std::printf("encode vs jlha, whole JVM process:  %.2fx\n", java.process.cpu / encodeSeconds);
    // CPU time adds up over all cores and would hide the gain from threads, so our side uses wall
    // time here. The first ratio sets it against the CPU time of jlha's best pass, the second
    // against the JVM's wall time.
    std::printf("archive, create on all cores (wall) vs jlha's best warm pass: %.2fx; vs jlha's whole JVM (wall) "
                "%.2fx\n", javaBestPass / createAll.wall, java.process.wall / createAll.wall);
    std::printf("peak RSS of setuppack decode -m lzh (%.2f MB file): %ld KB (target < 8192 KB)\n",
                Mb(corpus[largest].bytes.size()), peakKb);
    fs::remove_all(work);
    return 0;
}

}  // namespace
}  // namespace sp::bench

// The range keeps the corpus size above zero; its upper end, 4096 << 20 = 4,294,967,296 bytes,
// needs a 64-bit size_t. On a parse error or --help, CLI11_PARSE returns from main before the
// benchmark starts.
int main(int argc, char** argv) {
    CLI::App app("LZH codec benchmark", "bench_lzh");
    size_t megabytes = 8;
    bool codecOnly = false;
    app.add_option("megabytes", megabytes, "corpus size in MB")->check(CLI::Range(1, 4096));
    app.add_flag("--codec-only", codecOnly, "time our two directions alone");
    CLI11_PARSE(app, argc, argv);
    return sp::bench::Main(megabytes, codecOnly);
}

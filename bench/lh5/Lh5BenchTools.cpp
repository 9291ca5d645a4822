/*
 * Takes the best times of repeated work, either by running a shell command several times or by
 * reading the times a Java harness prints for its own passes.
 */
#include "bench/lh5/Lh5BenchTools.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include <time.h>

namespace sp::bench {

void Timing::KeepBest(const Timing& other) {
    // The two minima are independent: {2.0, 1.5} followed by {1.8, 1.6} leaves {1.8, 1.5}, a pair
    // no single run had.
    wall = std::min(wall, other.wall);
    cpu = std::min(cpu, other.cpu);
}

double ProcessCpuSeconds() {
    timespec t{};
    // This clock adds up all threads of the process, so it can outrun wall time.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Timing BestTimes(const std::string& command, int runs) {
    Timing best;
    for (int i = 0; i < runs; ++i) {
        const ProcessTime t = RunQuietly(command);
        best.KeepBest({t.wall, t.cpu});
    }
    return best;
}

Timing JavaLh5EncodeBest(const std::filesystem::path& work, const std::vector<std::string>& files, int passes) {
    const std::string classes = (work / "java-classes").string();
    const std::string classPath = "/usr/share/java/jlha.jar:" + classes;
    RunQuietly("javac -cp " + classPath + " -d " + classes + " " SP_LH5_JAVA_SOURCE);
    std::string command = "java -cp " + classPath + " Lh5Writer --passes " + std::to_string(passes) + " " +
                          (work / "jlha-lib.lzh").string();
    for (const auto& file : files) command += " " + file;
    std::istringstream lines(Capture(command + " 2>/dev/null"));
    Timing best;
    std::string word;
    int pass = 0, reported = 0;
    long long wall = 0, cpu = 0;
    // Each pass is a word, its number, then wall and CPU nanoseconds; reading stops at the first
    // text that does not fit.
    while (lines >> word >> pass >> wall >> cpu) {
        best.KeepBest({static_cast<double>(wall) * 1e-9, static_cast<double>(cpu) * 1e-9});
        ++reported;
    }
    // Capture hides the exit status and stderr is discarded, so the count of passes is what
    // reveals a failed run.
    if (reported != passes) throw std::runtime_error("the Java encoder did not report");
    return best;
}

}  // namespace sp::bench

#include "bench/lh5/Lh5BenchTools.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <sys/resource.h>
#include <time.h>

namespace sp::bench {
namespace {

std::string Capture(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run: " + command);
    std::string output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
    return output;
}

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

void Timing::KeepBest(const Timing& other) {
    wall = std::min(wall, other.wall);
    cpu = std::min(cpu, other.cpu);
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void RunQuietly(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

Timing BestTimes(const std::string& command, int runs) {
    Timing best;
    for (int i = 0; i < runs; ++i) {
        const double cpuStart = ChildrenCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        RunQuietly(command);
        best.KeepBest({std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                       ChildrenCpuSeconds() - cpuStart});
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
    while (lines >> word >> pass >> wall >> cpu) {
        best.KeepBest({static_cast<double>(wall) * 1e-9, static_cast<double>(cpu) * 1e-9});
        ++reported;
    }
    if (reported != passes) throw std::runtime_error("the Java encoder did not report");
    return best;
}

long PeakResidentKilobytes(const std::string& command) {
    const std::string report = Capture("/usr/bin/time -v " + command + " 2>&1 >/dev/null");
    const std::string key = "Maximum resident set size (kbytes):";
    const size_t at = report.find(key);
    if (at == std::string::npos) throw std::runtime_error("no memory report from /usr/bin/time");
    return std::stol(report.substr(at + key.size()));
}

}  // namespace sp::bench

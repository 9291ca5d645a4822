#include "bench/lzh/ExternalTools.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace sp::bench {
namespace {

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string Capture(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run: " + command);
    std::string output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
    return output;
}

std::string JavaCommand(const std::filesystem::path& work, const std::vector<std::string>& files,
                        const std::string& options, const std::string& archive) {
    std::string command = "java -cp /usr/share/java/jlha.jar:" + (work / "java-classes").string() + " Lh1Writer " +
                          options + (work / archive).string();
    for (const auto& file : files) command += " " + file;
    return command;
}

}  // namespace

ProcessTime RunQuietly(const std::string& command) {
    const double cpuStart = ChildrenCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
    return {ChildrenCpuSeconds() - cpuStart,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

ProcessTime BestRun(const std::string& command, int runs) {
    ProcessTime best{1e30, 1e30};
    for (int i = 0; i < runs; ++i) {
        const ProcessTime t = RunQuietly(command);
        if (t.cpu < best.cpu) best = t;
    }
    return best;
}

JavaEncodeTimes JavaLh1Encode(const std::filesystem::path& work, const std::vector<std::string>& files,
                              int passes) {
    const std::string classes = (work / "java-classes").string();
    RunQuietly("javac -cp /usr/share/java/jlha.jar -d " + classes + " " SP_LH1_JAVA_SOURCE);
    JavaEncodeTimes times;
    std::istringstream lines(
        Capture(JavaCommand(work, files, "--passes " + std::to_string(passes) + " ", "passes.lzh") + " 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        int pass = 0;
        long long cpu = 0;
        long long wall = 0;
        if (std::sscanf(line.c_str(), "pass %d %lld %lld", &pass, &cpu, &wall) == 3)
            times.passCpu.push_back(static_cast<double>(cpu) * 1e-9);
    }
    if (static_cast<int>(times.passCpu.size()) != passes) throw std::runtime_error("the Java encoder did not report");
    times.process = RunQuietly(JavaCommand(work, files, "--keep-stored ", "once.lzh"));
    return times;
}

long PeakResidentKilobytes(const std::string& command) {
    const std::string report = Capture("/usr/bin/time -v " + command + " 2>&1 >/dev/null");
    const std::string key = "Maximum resident set size (kbytes):";
    const size_t at = report.find(key);
    if (at == std::string::npos) throw std::runtime_error("no memory report from /usr/bin/time");
    return std::stol(report.substr(at + key.size()));
}

}  // namespace sp::bench

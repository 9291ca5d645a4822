#include "bench/lzh/ExternalTools.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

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

}  // namespace

void RunQuietly(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

double BestWallSeconds(const std::string& command, int runs) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        RunQuietly(command);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

std::vector<double> JavaLh1EncodePasses(const std::filesystem::path& work, const std::vector<std::string>& files,
                                        int passes) {
    const std::string classes = (work / "java-classes").string();
    const std::string classPath = "/usr/share/java/jlha.jar:" + classes;
    RunQuietly("javac -cp " + classPath + " -d " + classes + " " SP_LH1_JAVA_SOURCE);
    std::string command = "java -cp " + classPath + " Lh1Writer --passes " + std::to_string(passes) + " " +
                          (work / "jlha.lzh").string();
    for (const auto& file : files) command += " " + file;
    std::istringstream lines(Capture(command + " 2>/dev/null"));
    std::vector<double> seconds;
    std::string line;
    while (std::getline(lines, line)) {
        int pass = 0;
        long long nanoseconds = 0;
        if (std::sscanf(line.c_str(), "pass %d %lld", &pass, &nanoseconds) == 2)
            seconds.push_back(static_cast<double>(nanoseconds) * 1e-9);
    }
    if (static_cast<int>(seconds.size()) != passes) throw std::runtime_error("the Java encoder did not report");
    return seconds;
}

long PeakResidentKilobytes(const std::string& command) {
    const std::string report = Capture("/usr/bin/time -v " + command + " 2>&1 >/dev/null");
    const std::string key = "Maximum resident set size (kbytes):";
    const size_t at = report.find(key);
    if (at == std::string::npos) throw std::runtime_error("no memory report from /usr/bin/time");
    return std::stol(report.substr(at + key.size()));
}

}  // namespace sp::bench

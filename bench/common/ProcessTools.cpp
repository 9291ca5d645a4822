/*
 * Runs shell commands through popen and system and measures them. CPU time is the growth of the
 * total for all finished children across a run, so other children ending meanwhile would be
 * counted too. A command that fails raises in RunQuietly, whereas Capture does not look at the
 * exit status.
 */
#include "bench/common/ProcessTools.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace sp::bench {
namespace {

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

std::string Capture(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run: " + command);
    std::string output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
    return output;
}

ProcessTime RunQuietly(const std::string& command) {
    const double cpuStart = ChildrenCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    // system returns after the shell has been waited for, so its usage is already in the second
    // CPU reading.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
    return {ChildrenCpuSeconds() - cpuStart,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

long PeakResidentKilobytes(const std::string& command) {
    // The order of redirections matters: stderr joins the pipe first, then stdout alone is
    // discarded, leaving the report to be searched.
    const std::string report = Capture("/usr/bin/time -v " + command + " 2>&1 >/dev/null");
    const std::string key = "Maximum resident set size (kbytes):";
    const size_t at = report.find(key);
    if (at == std::string::npos) throw std::runtime_error("no memory report from /usr/bin/time");
    return std::stol(report.substr(at + key.size()));
}

}  // namespace sp::bench

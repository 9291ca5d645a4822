/*
 * Times outside commands, and the jlha library through a Java writer that is compiled first and
 * then run in two separate JVMs. The first JVM reports the CPU time of each pass on its output;
 * the second encodes once and is timed from outside as a whole process.
 */
#include "bench/lzh/ExternalTools.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace sp::bench {
namespace {

std::string JavaCommand(const std::filesystem::path& work, const std::vector<std::string>& files,
                        const std::string& options, const std::string& archive) {
    // The archive path follows the options directly, so these must end with a space.
    std::string command = "java -cp /usr/share/java/jlha.jar:" + (work / "java-classes").string() + " Lh1Writer " +
                          options + (work / archive).string();
    for (const auto& file : files) command += " " + file;
    return command;
}

}  // namespace

ProcessTime BestRun(const std::string& command, int runs) {
    ProcessTime best{1e30, 1e30};
    for (int i = 0; i < runs; ++i) {
        const ProcessTime t = RunQuietly(command);
        // Keeps a whole run, so both times belong together: CPU 1.5 with wall 2.0 stays ahead of
        // CPU 1.6 with wall 1.8.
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
        // CPU comes before wall here, both in nanoseconds; lines of another form are skipped.
        if (std::sscanf(line.c_str(), "pass %d %lld %lld", &pass, &cpu, &wall) == 3)
            times.passCpu.push_back(static_cast<double>(cpu) * 1e-9);
    }
    if (static_cast<int>(times.passCpu.size()) != passes) throw std::runtime_error("the Java encoder did not report");
    times.process = RunQuietly(JavaCommand(work, files, "--keep-stored ", "once.lzh"));
    return times;
}

}  // namespace sp::bench

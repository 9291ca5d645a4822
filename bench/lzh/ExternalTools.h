#pragma once
// The reference tools the LZH benchmark measures against, each run as a separate process.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sp::bench {

// Runs a shell command with its output discarded; raises std::runtime_error when it fails.
void RunQuietly(const std::string& command);

// Seconds of wall time the command takes at best over `runs` runs.
double BestWallSeconds(const std::string& command, int runs);

// Compiles the jlha writer and has it encode `files` as "-lh1-" `passes` times in one JVM; returns each
// pass's seconds as the program measured them (the JVM start is not included).
std::vector<double> JavaLh1EncodePasses(const std::filesystem::path& work, const std::vector<std::string>& files,
                                        int passes);

// Peak resident set size in kilobytes of the command, as /usr/bin/time -v reports it.
long PeakResidentKilobytes(const std::string& command);

}  // namespace sp::bench

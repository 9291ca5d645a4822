#pragma once
// The outside programs the LH5 benchmark measures against, run as processes.
#include <filesystem>
#include <string>
#include <vector>

namespace sp::bench {

// Runs a shell command with its output discarded; raises when it fails.
void RunQuietly(const std::string& command);

// The shortest wall time of `runs` runs of a shell command.
double BestWallSeconds(const std::string& command, int runs);

// Compiles the Java harness into `work` and has the jlha library compress `files` `passes` times in
// memory; returns each pass's seconds and leaves the archive in work/jlha-lib.lzh.
std::vector<double> JavaLh5EncodePasses(const std::filesystem::path& work, const std::vector<std::string>& files,
                                        int passes);

// Peak resident set size of a command, from /usr/bin/time -v.
long PeakResidentKilobytes(const std::string& command);

}  // namespace sp::bench

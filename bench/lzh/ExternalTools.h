#pragma once
// The reference tools the LZH benchmark measures against, each run as a separate process.
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/ProcessTools.h"

namespace sp::bench {

// The run of `runs` with the least CPU time.
ProcessTime BestRun(const std::string& command, int runs);

struct JavaEncodeTimes {
    std::vector<double> passCpu;  // CPU seconds of the encoding thread for each pass in one JVM
    ProcessTime process;          // a separate JVM that encodes the set once and writes the archive
};

// Compiles the jlha writer and has it encode `files` as "-lh1-".
JavaEncodeTimes JavaLh1Encode(const std::filesystem::path& work, const std::vector<std::string>& files,
                              int passes);

}  // namespace sp::bench

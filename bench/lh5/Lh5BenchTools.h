#pragma once
// The outside programs the LH5 benchmark measures against, run as processes.
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/ProcessTools.h"

namespace sp::bench {

// Wall time and CPU time (user + system) of a piece of work, in seconds. On a busy machine the CPU time
// is the steadier measure of the work itself.
struct Timing {
    double wall = 1e30;
    double cpu = 1e30;
    void KeepBest(const Timing& other);
};

// CPU time of this process so far.
double ProcessCpuSeconds();

// The shortest wall and CPU times of `runs` runs of a shell command (CPU time of its processes).
Timing BestTimes(const std::string& command, int runs);

// Compiles the Java harness into `work` and has the jlha library compress `files` `passes` times in
// memory; returns the shortest pass (CPU time of the encoding thread) and leaves the archive in
// work/jlha-lib.lzh.
Timing JavaLh5EncodeBest(const std::filesystem::path& work, const std::vector<std::string>& files, int passes);

}  // namespace sp::bench

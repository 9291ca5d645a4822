#pragma once
// Running outside programs from a benchmark: their output, their times and their peak memory.
#include <string>

namespace sp::bench {

struct ProcessTime {
    double cpu = 0;   // user + system seconds of the process and its children
    double wall = 0;  // elapsed seconds
};

// Runs a shell command and returns what it writes to standard output; raises when it cannot start.
std::string Capture(const std::string& command);

// Runs a shell command with its output discarded and times it; raises std::runtime_error when it fails.
ProcessTime RunQuietly(const std::string& command);

// Peak resident set size in kilobytes of the command, as /usr/bin/time -v reports it.
long PeakResidentKilobytes(const std::string& command);

}  // namespace sp::bench

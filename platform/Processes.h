#pragma once
// Starting other programs.
#include <string>

namespace sp {

class Processes {
public:
    virtual ~Processes() = default;
    // Starts the program that the command line names, in a normal window, and returns at once. The first
    // token of the command line is the program (enclosed in double quotes when its path has blanks);
    // false when it could not be started.
    virtual bool StartProcess(const std::string& commandLine) = 0;
};

// A program path as the first token of a command line: enclosed in double quotes, so that a path with
// blanks ("C:\Program Files\X.exe") names only that program and no shorter one ("C:\Program.exe").
std::string QuoteProgramPath(const std::string& path);

}  // namespace sp

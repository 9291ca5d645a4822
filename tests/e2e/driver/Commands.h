#pragma once
// The driver's commands. Each returns the process exit status: 0 done, 1 the step failed (the reason is
// on the error stream), 2 the command was not understood.
#include <string>
#include <vector>

#include "Windows.h"

namespace e2e {

struct Invocation {
    std::string command;
    std::vector<std::string> arguments;
    WindowQuery window;
    double timeoutSeconds = 10;  // how long to wait for the window and the control a command needs
    bool bmClick = false;        // press buttons with BM_CLICK instead of WM_COMMAND to the parent
};

int RunCommand(const Invocation& invocation);
void PrintUsage();

}  // namespace e2e

#pragma once
// Starting programs with CreateProcessA, in a normal window.
#include "platform/Processes.h"

namespace sp {

class Win32Processes : public Processes {
public:
    bool StartProcess(const std::string& commandLine) override;
};

}  // namespace sp

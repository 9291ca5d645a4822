#pragma once
#include "base/Exception.h"

namespace sp {

// A failure of a verb that ends the tool with a particular exit status.
class CommandError : public Exception {
public:
    CommandError(std::string message, int exitCode) : Exception(std::move(message)), exitCode_(exitCode) {}
    int ExitCode() const { return exitCode_; }

private:
    int exitCode_;
};

}  // namespace sp

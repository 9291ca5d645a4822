#pragma once
// Where a verb reads from and writes to: a named file, or stdin/stdout when no name (or "-") is given.
#include <cstdint>
#include <memory>
#include <string>

#include "apps/setuppack/AtomicOutputFile.h"
#include "base/Stream.h"

namespace sp {

enum ExitCode : int { kExitOk = 0, kExitError = 1, kExitUsage = 2, kExitUnableToCompress = 3, kExitCheckFailed = 4 };

class CommandInput {
public:
    // Opens path for reading; stdin (read whole) when path is empty or "-".
    explicit CommandInput(const std::string& path);
    Stream& In() { return *stream_; }
    // Size of the input; raises when it does not fit the archive format's 32-bit sizes.
    int32_t Size() const { return size_; }

private:
    std::unique_ptr<Stream> stream_;
    int32_t size_ = 0;
};

class CommandOutput {
public:
    // A file that appears complete or not at all, or stdout when path is empty or "-".
    explicit CommandOutput(const std::string& path);
    Stream& Out();
    void Commit();

private:
    std::unique_ptr<AtomicOutputFile> file_;
    std::unique_ptr<Stream> stdout_;
};

}  // namespace sp

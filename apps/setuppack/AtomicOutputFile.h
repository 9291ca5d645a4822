#pragma once
// An output file that appears under its name only when complete: bytes go to a temporary file beside
// the target, which Commit syncs to the disk and renames into place. Without Commit the temporary file is
// removed, also when a signal ends the process (see platform/TemporaryFiles.h). The temporary file is
// created anew, never opened where a file or a symbolic link already is.
#include <memory>
#include <string>

#include "base/StdioFileStream.h"

namespace sp {

class AtomicOutputFile {
public:
    explicit AtomicOutputFile(std::string target);
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    Stream& Out() { return *stream_; }
    void Commit();

private:
    std::string target_;
    std::string temporary_;
    std::unique_ptr<StdioFileStream> stream_;
    bool committed_ = false;
};

}  // namespace sp

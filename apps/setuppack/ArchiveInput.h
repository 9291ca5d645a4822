#pragma once
// The archive a verb works on: an archive file, or the archive resource "TCOMPRESS"/"DATA" of a
// setup program (a file that begins with "MZ"), which is read as a file and never run.
#include <memory>
#include <string>

#include "archive/Compress.h"
#include "base/Stream.h"

namespace sp {

class ArchiveInput {
public:
    explicit ArchiveInput(const std::string& path);

    // A fresh stream over the archive, positioned at its start.
    std::unique_ptr<Stream> Open();
    bool FromSetupProgram() const { return fromSetupProgram_; }
    // The module resources the archive came from (the setup program's, or none).
    ModuleResources& Resources() { return *resources_; }

private:
    std::string path_;
    bool fromSetupProgram_ = false;
    std::unique_ptr<ModuleResources> resources_;
    std::vector<uint8_t> bytes_;  // the archive file's bytes (not a setup program)
};

}  // namespace sp

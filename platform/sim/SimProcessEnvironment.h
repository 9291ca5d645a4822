#pragma once
// The process's view of itself over a simulated file system: the program's file, the current directory
// of the file system with one remembered directory per drive, and drive letters, including drives that
// have no medium (their root does not exist, as a floppy drive without a disk).
#include <map>
#include <set>
#include <string>

#include "platform/ProcessEnvironment.h"
#include "platform/sim/SimFileSystem.h"

namespace sp::sim {

class SimProcessEnvironment : public ProcessEnvironment {
public:
    explicit SimProcessEnvironment(SimFileSystem& fileSystem) : fileSystem_(fileSystem) {}

    std::string ModuleFileName() override { return moduleFileName_; }
    std::string CurrentDirectory() override;
    bool ChangeCurrentDirectory(const std::string& path) override;
    std::string DriveCurrentDirectory(char letter) override;
    std::vector<char> LogicalDrives() override;

    void SetModuleFileName(std::string path) { moduleFileName_ = std::move(path); }
    // A drive letter the machine has although no medium is in it.
    void AddDriveWithoutMedium(char letter);
    int DirectoryChanges() const { return directoryChanges_; }

private:
    SimFileSystem& fileSystem_;
    std::string moduleFileName_ = "C:\\SETUP\\SETUP.EXE";
    std::map<char, std::string> driveDirectories_;
    std::set<char> withoutMedium_;
    int directoryChanges_ = 0;
};

}  // namespace sp::sim

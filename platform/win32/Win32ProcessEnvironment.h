#pragma once
// The process's program file, its current directory and the machine's drive letters. Changing the
// directory also records it as the current directory of its drive (the "=C:" environment entries the
// system keeps), so that switching back to a drive returns to the directory last used there.
#include "platform/ProcessEnvironment.h"

namespace sp {

class Win32ProcessEnvironment : public ProcessEnvironment {
public:
    std::string ModuleFileName() override;
    std::string CurrentDirectory() override;
    bool ChangeCurrentDirectory(const std::string& path) override;
    std::string DriveCurrentDirectory(char letter) override;
    std::vector<char> LogicalDrives() override;
};

}  // namespace sp

#pragma once
// What the process knows about itself: its program file, its current directory (one per drive, as the
// system keeps them) and the drive letters of the machine.
#include <string>
#include <vector>

namespace sp {

class ProcessEnvironment {
public:
    virtual ~ProcessEnvironment() = default;
    // Full path of the running program's file ("C:\SETUP\SETUP.EXE").
    virtual std::string ModuleFileName() = 0;
    // The current directory, full path without a trailing backslash except at a drive's root.
    virtual std::string CurrentDirectory() = 0;
    // Makes an existing directory the current one (its drive becomes the current drive); false on failure.
    virtual bool ChangeCurrentDirectory(const std::string& path) = 0;
    // The directory that is current on the drive (the drive's root when none was set).
    virtual std::string DriveCurrentDirectory(char letter) = 0;
    // Upper-case letters of every drive the machine has, in order, whether or not a medium is in it.
    virtual std::vector<char> LogicalDrives() = 0;
};

}  // namespace sp

#pragma once
// Which relative paths of a Linux folder can travel unchanged to a Windows drive: printable ASCII
// without the characters Windows refuses, no device names, no part ending in a dot or blank, short
// enough below an installation folder, and no clash with a path already admitted when case is ignored
// (a file or folder that Windows would take for another one).
#include <map>
#include <set>
#include <string>

namespace sp::bench {

class WindowsNameFilter {
public:
    // True when `relativePath` ('/'-separated) is admitted; it is then remembered for the clash checks.
    bool Admit(const std::string& relativePath);

private:
    std::set<std::string> filesFolded_;                  // admitted files, case folded
    std::map<std::string, std::string> foldersByFolded_;  // admitted folders: folded form -> spelling
};

// True when one part of a path (a file or folder name) is a name Windows can hold.
bool IsPortableWindowsName(const std::string& part);

}  // namespace sp::bench

/*
 * Answers questions about the current directory and drives from the simulated file system, and
 * adds what that does not hold: the last directory of each drive and the drives without a medium.
 * ChangeCurrentDirectory records a directory only after the file system has accepted it.
 */
#include "platform/sim/SimProcessEnvironment.h"

#include <algorithm>

namespace sp::sim {
namespace {

char Upper(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

}  // namespace

std::string SimProcessEnvironment::CurrentDirectory() { return fileSystem_.FullPath("."); }

bool SimProcessEnvironment::ChangeCurrentDirectory(const std::string& path) {
    if (!fileSystem_.SetCurrentDirectory(path)) return false;
    ++directoryChanges_;
    // Read back because path may be relative, while the map needs the full form with its drive
    // letter first.
    const std::string now = CurrentDirectory();
    driveDirectories_[Upper(now.at(0))] = now;
    return true;
}

std::string SimProcessEnvironment::DriveCurrentDirectory(char letter) {
    letter = Upper(letter);
    if (letter == fileSystem_.CurrentDrive()) return CurrentDirectory();
    const auto found = driveDirectories_.find(letter);
    return found != driveDirectories_.end() ? found->second : std::string{letter, ':', '\\'};
}

std::vector<char> SimProcessEnvironment::LogicalDrives() {
    std::set<char> letters = withoutMedium_;
    for (const auto& root : fileSystem_.Drives()) letters.insert(Upper(root.at(0)));
    return {letters.begin(), letters.end()};
}

void SimProcessEnvironment::AddDriveWithoutMedium(char letter) { withoutMedium_.insert(Upper(letter)); }

}  // namespace sp::sim

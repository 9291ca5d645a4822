#include "platform/sim/SimDriveState.h"

#include "platform/FileSystem.h"

namespace sp {

std::string SimKey(const std::string& name) { return AsciiUpper(name); }

std::shared_ptr<SimNode> SimDriveState::Find(const SimPath& path) const {
    const auto drive = drives.find(path.drive);
    if (drive == drives.end()) return nullptr;
    std::shared_ptr<SimNode> node = drive->second.root;
    for (const auto& name : path.components) {
        if (!node->directory) return nullptr;
        const auto child = node->children.find(SimKey(name));
        if (child == node->children.end()) return nullptr;
        node = child->second;
    }
    return node;
}

SimDrive* SimDriveState::Drive(char letter) {
    const auto drive = drives.find(letter);
    return drive == drives.end() ? nullptr : &drive->second;
}

bool SimDriveState::Resize(char letter, SimNode& file, size_t newSize) {
    SimDrive& drive = drives[letter];
    const size_t oldSize = file.bytes.size();
    if (newSize > oldSize) {
        const double grow = static_cast<double>(newSize - oldSize);
        if (grow > drive.freeBytes) return false;
        drive.freeBytes -= grow;
    } else {
        drive.freeBytes += static_cast<double>(oldSize - newSize);
    }
    file.bytes.resize(newSize);
    return true;
}

}  // namespace sp

/*
 * Walks the node trees of the simulated drives and keeps their free space in step with file sizes.
 * Resolve does the walking and follows reparse points, Find is the short form that follows the
 * last one too, and Resize is where a file's growth is charged to its drive.
 */
#include "platform/sim/SimDriveState.h"

#include "platform/FileSystem.h"

namespace sp {

std::string SimKey(const std::string& name) { return AsciiUpper(name); }

std::shared_ptr<SimNode> SimDriveState::Find(const SimPath& path) const {
    const auto found = Resolve(path, true);
    return found ? found->node : nullptr;
}

std::optional<SimFound> SimDriveState::Resolve(const SimPath& path, bool followLast) const {
    constexpr int kMostLinks = 32;  // the system gives up after as many reparse points as this
    std::vector<std::string> names = path.components;
    SimFound found;
    found.finalPath.drive = path.drive;
    int links = 0;
    // Each turn walks the names from a drive's root. Meeting a link replaces the names and starts
    // again, so a link may lead to another drive or to further links.
    for (;;) {
        const auto drive = drives.find(found.finalPath.drive);
        if (drive == drives.end()) return std::nullopt;
        found.node = drive->second.root;
        found.finalPath.components.clear();
        bool restarted = false;
        for (size_t i = 0; i < names.size() && !restarted; ++i) {
            if (!found.node->directory || found.node->IsReparsePoint()) return std::nullopt;
            const auto child = found.node->children.find(SimKey(names[i]));
            if (child == found.node->children.end()) return std::nullopt;
            found.node = child->second;
            found.finalPath.components.push_back(found.node->name);
            const bool last = i + 1 == names.size();
            // With followLast false, a link is left unfollowed just when it is the last name;
            // those before it are still followed.
            if (!found.node->IsReparsePoint() || (last && !followLast)) continue;
            if (++links > kMostLinks) return std::nullopt;
            const auto target = ParseSimPath(found.node->reparseTarget, SimPath{});
            if (!target) return std::nullopt;
            std::vector<std::string> rest = target->components;
            // The names after the link are appended to its target: for C:\A\B\F.TXT with B leading
            // to D:\X, the next turn walks X, F.TXT on drive D.
            rest.insert(rest.end(), names.begin() + static_cast<std::ptrdiff_t>(i) + 1, names.end());
            names = std::move(rest);
            found.finalPath.drive = target->drive;
            restarted = true;
        }
        if (!restarted) return found;
    }
}

SimDrive* SimDriveState::Drive(char letter) {
    const auto drive = drives.find(letter);
    return drive == drives.end() ? nullptr : &drive->second;
}

bool SimDriveState::Resize(char letter, SimNode& file, size_t newSize) {
    SimDrive& drive = drives[letter];
    const size_t oldSize = file.bytes.size();
    // Growing from 10 to 60 bytes takes 50 from the drive. A refusal changes neither size nor free
    // space, so the caller can retry with a smaller size.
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

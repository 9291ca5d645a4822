#pragma once
// The data behind the simulated drives: a tree of nodes per drive, shared by the file system and the
// streams it has opened (a stream keeps the state alive, so it may outlive the file system object).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/SimPath.h"

namespace sp {

struct SimNode {
    bool directory = false;
    std::string name;        // as first spelled
    int32_t attributes = 0;  // settable bits only; the directory bit comes from `directory`
    uint32_t dosDateTime = 0;
    std::vector<uint8_t> bytes;
    std::map<std::string, std::shared_ptr<SimNode>> children;  // keyed by the name with a-z raised
    int readers = 0;         // open handles that read
    int writers = 0;         // open handles that append
    bool exclusive = false;  // an open handle that shares with no one
    bool InUse() const { return readers > 0 || writers > 0 || exclusive; }
};

struct SimDrive {
    std::shared_ptr<SimNode> root;
    double freeBytes = 0;
    bool freeSpaceQueryFails = false;
};

struct SimDriveState {
    std::map<char, SimDrive> drives;
    SimPath currentDirectory;
    std::string windowsDirectory = "C:\\WINDOWS";
    uint32_t now = 0;
    int freeSpaceQueries = 0;
    int openStreams = 0;

    std::optional<SimPath> Parse(const std::string& path) const { return ParseSimPath(path, currentDirectory); }
    // The node at path, or nullptr.
    std::shared_ptr<SimNode> Find(const SimPath& path) const;
    SimDrive* Drive(char letter);
    // Changes a file's size, keeping its drive's free space in step; false when the drive is full.
    bool Resize(char drive, SimNode& file, size_t newSize);
};

// Upper-cases a to z: the key of a name in its directory.
std::string SimKey(const std::string& name);

}  // namespace sp

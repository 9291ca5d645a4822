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
    // A reparse point (a directory junction, or a symbolic link to a file) when not empty: the full path
    // it leads to. Ordinary operations follow it; it has no children or bytes of its own.
    std::string reparseTarget;
    bool InUse() const { return readers > 0 || writers > 0 || exclusive; }
    bool IsReparsePoint() const { return !reparseTarget.empty(); }
};

// A node found by its path, with the path it really has once every reparse point on the way is followed.
struct SimFound {
    std::shared_ptr<SimNode> node;
    SimPath finalPath;  // names as stored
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
    // The node at path, or nullptr. Reparse points on the way and at the end are followed.
    std::shared_ptr<SimNode> Find(const SimPath& path) const;
    // The node at path and its final path; with followLast false a reparse point at the end is the node
    // found, not what it leads to. Nothing when a name is missing or the links go round in a loop.
    std::optional<SimFound> Resolve(const SimPath& path, bool followLast) const;
    SimDrive* Drive(char letter);
    // Changes a file's size, keeping its drive's free space in step; false when the drive is full.
    bool Resize(char drive, SimNode& file, size_t newSize);
};

// Upper-cases a to z: the key of a name in its directory.
std::string SimKey(const std::string& name);

}  // namespace sp

#pragma once
// What the uninstaller asks of the platform beyond reading registry values and working with files: the
// names of the keys below a key, taking a registry key away, and removing a file or an empty directory
// without being led elsewhere by a junction or a symbolic link.
//
// Files and directories are named as a folder (`base`) and a path below it (`relative`, backslash
// separated, no "." or ".." parts; empty for the folder itself). The object is opened through one handle
// that does not follow a reparse point at its end, and that same handle is checked and then deleted, so
// nothing can be swapped in between. It is removed only when
//   - it is no reparse point itself (a junction or link is left as it is, and so is what it leads to), and
//   - the handle's own path is the folder's path followed by `relative`, without regard to the case of
//     any letter: no directory on the way below `base` is a reparse point.
//
// The folder's path is the one it really has, every junction and link on the way resolved. For a folder
// that was held (HoldFolder) it is the path it had then: when the folder, or one above it, is renamed
// since and something else put in its place (a junction to another folder, say), what is found there
// now is refused. A folder never held is resolved afresh at each call, so reparse points above it (the
// system's own) do not matter.
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace sp {

enum class RemovalResult {
    Removed,
    Missing,   // there is nothing at that path (or a directory on the way is missing)
    Refused,   // a reparse point, reached through one, or not the kind of object asked for
    NotEmpty,  // a directory that still holds something
    Failed,    // in use, access denied, or any other failure of the system
};

class Removal {
public:
    virtual ~Removal() = default;
    // Resolves the folder base now and holds on to that: later removals below base (named by the same
    // text, compared without regard to case) are checked against it. Holding it again resolves it anew.
    // False when base cannot be resolved (missing, no rights); an earlier hold of it then stays.
    virtual bool HoldFolder(const std::string& base) = 0;
    // The path a held base was resolved to when it was held (every junction and link on the way, and a
    // substituted drive, followed): where removals below it really act. Nothing when base is not held.
    virtual std::optional<std::string> HeldPath(const std::string& base) const = 0;
    // The names of the keys directly below a key of the given view; none when it is not there. Nothing
    // (no list) when it is there but cannot be opened or listed to the end: its subkeys are unknown.
    virtual std::optional<std::vector<std::string>> SubKeyNames(RegistryView view, RegistryRoot root,
                                                                const std::string& path) = 0;
    // Deletes a key of the given view with its values. A key that has subkeys is not deleted. False on
    // failure (missing, subkeys, no rights).
    virtual bool DeleteRegistryKey(RegistryView view, RegistryRoot root, const std::string& path) = 0;
    // Removes the file base\relative. A read-only file loses that attribute through the handle first and
    // gets it back when it cannot be deleted.
    virtual RemovalResult RemoveFile(const std::string& base, const std::string& relative) = 0;
    // Removes the empty directory base\relative (base itself when relative is empty).
    virtual RemovalResult RemoveEmptyDirectory(const std::string& base, const std::string& relative) = 0;
};

// "Removed", "Refused" ... for traces and test messages.
inline const char* RemovalResultName(RemovalResult result) {
    switch (result) {
        case RemovalResult::Removed: return "Removed";
        case RemovalResult::Missing: return "Missing";
        case RemovalResult::Refused: return "Refused";
        case RemovalResult::NotEmpty: return "NotEmpty";
        case RemovalResult::Failed: return "Failed";
    }
    return "?";
}

}  // namespace sp

#pragma once
// What the uninstaller asks of the platform beyond reading the registry and working with files: taking
// a registry key away and removing an empty directory.
#include <string>

#include "platform/Registry.h"

namespace sp {

class Removal {
public:
    virtual ~Removal() = default;
    // Deletes a key with its values. A key that has subkeys is not deleted. False on failure (missing,
    // subkeys, no rights).
    virtual bool DeleteRegistryKey(RegistryRoot root, const std::string& path) = 0;
    // Removes an empty directory; false on failure (missing, not empty, in use, no rights).
    virtual bool RemoveEmptyDirectory(const std::string& path) = 0;
};

}  // namespace sp

#pragma once
// TRegistry: the registry accessor the setup and the link writer work with. It holds a root key and at
// most one open key (the current key); paths that begin with a backslash are taken from the root, other
// paths from the current key, or from the root when no key is open.
#include <memory>
#include <string>

#include "base/PlatformErrors.h"
#include "platform/Registry.h"

namespace sp {

// The failure raised when a value exists but is not of a string type.
ERegistryException InvalidRegistryDataType(const std::string& name);
// The failure raised when a value cannot be written.
ERegistryException RegistrySetDataFailed(const std::string& name);

class TRegistry {
public:
    // Starts with the root HKEY_CURRENT_USER and no open key.
    explicit TRegistry(Registry& registry);
    ~TRegistry();  // closes the current key
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    RegistryRoot RootKey() const { return root_; }
    // Switching to another root closes the current key.
    void SetRootKey(RegistryRoot root);

    // Opens `path` (absolute with a leading backslash, else relative to the current key or the root),
    // creating missing keys when `canCreate`. On success the key replaces the current key; on failure
    // the current key stays as it was.
    bool OpenKey(const std::string& path, bool canCreate);
    // The string value `name` of the current key (empty name: the key's default value). A missing value,
    // or no open key, reads as "". Raises ERegistryException "Invalid data type for '<name>'" when the
    // value is not of a string type.
    std::string ReadString(const std::string& name);
    // Writes a plain string value into the current key. Raises ERegistryException
    // "Failed to set data for '<name>'" when no key is open or the write fails.
    void WriteString(const std::string& name, const std::string& value);
    // Writes a 32-bit number (REG_DWORD) into the current key; raises as WriteString does.
    void WriteInteger(const std::string& name, uint32_t value);
    void CloseKey();

    bool HasCurrentKey() const { return key_ != nullptr; }
    // Path of the current key below the root, without a leading backslash; "" when none is open.
    const std::string& CurrentPath() const { return currentPath_; }

private:
    Registry& registry_;
    RegistryRoot root_ = RegistryRoot::CurrentUser;
    std::unique_ptr<RegistryKey> key_;
    std::string currentPath_;
};

}  // namespace sp

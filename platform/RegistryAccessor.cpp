/*
 * Keeps one open key and its full path below the root in step, so that a relative path can be made
 * a full one before the platform's registry opens it.
 */
#include "platform/RegistryAccessor.h"

#include <utility>

namespace sp {

ERegistryException InvalidRegistryDataType(const std::string& name) {
    return ERegistryException("Invalid data type for '" + name + "'");
}

ERegistryException RegistrySetDataFailed(const std::string& name) {
    return ERegistryException("Failed to set data for '" + name + "'");
}

TRegistry::TRegistry(Registry& registry) : registry_(registry) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(RegistryRoot root) {
    // Setting the same root again keeps the current key open.
    if (root == root_) return;
    CloseKey();
    root_ = root;
}

bool TRegistry::OpenKey(const std::string& path, bool canCreate) {
    const bool relative = path.empty() || path.front() != '\\';
    std::string subPath = relative ? path : path.substr(1);
    // With "Software" open, "Fonts" becomes "Software\Fonts", and an empty path opens the current
    // key anew.
    if (relative && key_) subPath = subPath.empty() ? currentPath_ : currentPath_ + "\\" + subPath;
    auto key = registry_.OpenKey(root_, subPath, canCreate);
    if (!key) return false;
    // Replaced only after the open succeeded; key and path change together, as the next relative
    // open builds on both.
    key_ = std::move(key);
    currentPath_ = std::move(subPath);
    return true;
}

std::string TRegistry::ReadString(const std::string& name) {
    if (!key_) return std::string();
    // A caller cannot tell a missing value from an empty one.
    return key_->ReadString(name).value_or(std::string());
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    if (!key_ || !key_->WriteString(name, value)) throw RegistrySetDataFailed(name);
}

void TRegistry::WriteInteger(const std::string& name, uint32_t value) {
    if (!key_ || !key_->WriteInteger(name, value)) throw RegistrySetDataFailed(name);
}

void TRegistry::CloseKey() {
    key_.reset();
    currentPath_.clear();
}

}  // namespace sp

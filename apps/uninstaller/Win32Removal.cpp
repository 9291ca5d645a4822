#include "apps/uninstaller/Win32Removal.h"

#include "platform/win32/Win32RegistryRoot.h"

namespace sp {
// RegDeleteKeyA refuses a key that has subkeys, which is what the uninstaller wants: it removes only
// keys it knows the whole of.
bool Win32Removal::DeleteRegistryKey(RegistryRoot root, const std::string& path) {
    return RegDeleteKeyA(Win32RootKey(root), path.c_str()) == ERROR_SUCCESS;
}

bool Win32Removal::RemoveEmptyDirectory(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

}  // namespace sp

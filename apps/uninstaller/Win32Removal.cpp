#include "apps/uninstaller/Win32Removal.h"

#include "platform/win32/Win32Api.h"

namespace sp {
namespace {

HKEY RootHandle(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
        case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
        case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
        case RegistryRoot::Users: return HKEY_USERS;
    }
    return HKEY_CURRENT_USER;
}

}  // namespace

// RegDeleteKeyA refuses a key that has subkeys, which is what the uninstaller wants: it removes only
// keys it knows the whole of.
bool Win32Removal::DeleteRegistryKey(RegistryRoot root, const std::string& path) {
    return RegDeleteKeyA(RootHandle(root), path.c_str()) == ERROR_SUCCESS;
}

bool Win32Removal::RemoveEmptyDirectory(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

}  // namespace sp

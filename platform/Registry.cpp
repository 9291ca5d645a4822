/*
 * Maps each root to a string literal, which the caller must not free.
 */
#include "platform/Registry.h"

namespace sp {

const char* RegistryRootName(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
        case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
        case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
        case RegistryRoot::Users: return "HKEY_USERS";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

}  // namespace sp

#pragma once
// The real registry through the Win32 API (the A functions, ANSI text).
#include "platform/Registry.h"

namespace sp {

class Win32Registry : public Registry {
public:
    // Keys are opened for reading and writing; where writing is not allowed (HKEY_LOCAL_MACHINE without
    // administrator rights) an existing key is opened for reading only, and writes to it fail.
    std::unique_ptr<RegistryKey> OpenKeyInView(RegistryView view, RegistryRoot root, const std::string& path,
                                               bool create) override;
};

}  // namespace sp

#pragma once
// Registry key deletion and empty-directory removal through the Win32 API, for the uninstaller.
#include "platform/Removal.h"

namespace sp {

class Win32Removal : public Removal {
public:
    bool DeleteRegistryKey(RegistryRoot root, const std::string& path) override;
    bool RemoveEmptyDirectory(const std::string& path) override;
};

}  // namespace sp

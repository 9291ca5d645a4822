#pragma once
// Shell links through the shell's link object (COM: CLSID_ShellLink with IShellLinkA and IPersistFile).
// COM must have been started on the calling thread (Win32ComScope).
#include "platform/ShellLinks.h"

namespace sp {

class Win32ShellLinks : public ShellLinks {
public:
    int32_t WriteShellLink(const std::string& linkPath, const TLinkData& data) override;
};

}  // namespace sp

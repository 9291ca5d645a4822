#include "apps/setup/SafeDllSearch.h"

#include "platform/win32/Win32SystemFunction.h"

namespace sp {

void RestrictDllSearchToSystem() {
    // Looked up at run time: systems before Windows 8 without its update KB2533623 lack it.
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const auto setDefault =
        SystemFunction<SetDefaultDllDirectoriesFunction>("kernel32.dll", "SetDefaultDllDirectories");
    if (setDefault && setDefault(kLoadFromSystem32)) return;
    // Without it, at least the current directory leaves the search order.
    SetDllDirectoryA("");
}

}  // namespace sp

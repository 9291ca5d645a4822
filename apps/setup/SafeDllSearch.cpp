#include "apps/setup/SafeDllSearch.h"

#include "platform/win32/Win32Api.h"

namespace sp {
namespace {

constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

}  // namespace

void RestrictDllSearchToSystem() {
    // Looked up at run time: systems before Windows 8 without its update KB2533623 lack it.
    const FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    if (found) {
        const auto setDefault =
            reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void (*)()>(found));
        if (setDefault(kSearchSystem32)) return;
    }
    // Without it, at least the current directory leaves the search order.
    SetDllDirectoryA("");
}

}  // namespace sp

#pragma once
// Functions of system libraries that older systems lack, looked up at run time.
#include "platform/win32/Win32Api.h"

namespace sp {

// LOAD_LIBRARY_SEARCH_SYSTEM32 (Windows 8, or 7 with KB2533623), which older headers do not name.
inline constexpr DWORD kLoadFromSystem32 = 0x00000800;

// The function of that name in a loaded module: nullptr when the module is null or has no such function.
template <typename Function>
Function LibraryFunction(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

// The same for a library the program has loaded already (kernel32, user32), by its name.
template <typename Function>
Function SystemFunction(const char* library, const char* name) {
    return LibraryFunction<Function>(GetModuleHandleA(library), name);
}

}  // namespace sp

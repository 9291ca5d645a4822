#pragma once
// A function of a system library that older systems lack, looked up at run time: nullptr when the
// library is not loaded or has no such function.
#include "platform/win32/Win32Api.h"

namespace sp {

template <typename Function>
Function SystemFunction(const char* library, const char* name) {
    HMODULE module = GetModuleHandleA(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace sp

#pragma once
// <windows.h> for the platform layer's sources, without the macros that would rename the methods of
// the platform interfaces (CreateDirectory, DeleteFile, MoveFile ...): the sources call the "A"
// functions by their own names.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CreateDirectory
#undef DeleteFile
#undef MoveFile

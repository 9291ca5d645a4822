#pragma once
// <windows.h> for the window layer. The header defines many API names as macros for their A and W
// forms; those that the project's interfaces use, or might use, as method names are undefined here, so
// that a file can see both. The layer calls the A functions by their full names.
#include <windows.h>

#undef CreateDirectory
#undef DeleteFile
#undef GetCurrentDirectory
#undef MessageBox
#undef MoveFile
#undef PostMessage
#undef SetCurrentDirectory

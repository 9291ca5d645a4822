#pragma once
// DLLs that the process loads from now on come from the system directory only, never from the folder
// the program was started from (a downloaded setup often sits beside other downloads, one of which could
// be named like a system DLL). Called first thing at start, before anything else loads a library.
namespace sp {

void RestrictDllSearchToSystem();

}  // namespace sp

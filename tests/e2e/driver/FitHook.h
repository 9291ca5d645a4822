#pragma once
// Measuring the texts of another program's window inside that program: a font handle means nothing in
// another process, so the driver hooks the window's thread (WH_CALLWNDPROC) with fit_hook.dll (built from
// tests/e2e/fit by the test that uses it), sends the window the library's WM_NULL, and reads the report
// the hook wrote into a shared memory block named after the program's process.
#include <windows.h>

#include <string>

namespace e2e {

// The report of the window's texts (tests/e2e/fit/TextFit.h), measured in the window's own process by the
// hook library at hookLibrary. False, with the reason in error, when the measurement could not be made.
bool MeasureInOwnProcess(HWND window, const std::string& hookLibrary, std::string& report, std::string& error);

}  // namespace e2e

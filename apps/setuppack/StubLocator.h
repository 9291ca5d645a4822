#pragma once
// Where `setuppack build` finds the prebuilt setup program (the stub) of an architecture, without being
// told. In this order:
//   1. <folder of setuppack>/stubs/setup-<arch>.exe                 beside the tool
//   2. <folder of setuppack>/../share/setuppack/stubs/setup-<arch>.exe   an installed tree (cmake --install)
//   3. <source tree>/build/<arch>/bin/setup.exe                     the developer tree's Windows build
#include <string>
#include <vector>

namespace sp {

// "win32" or "win64"; raises Exception otherwise.
void CheckStubArch(const std::string& arch);

// The places searched for the stub of arch, in order. toolDirectory is the folder setuppack runs from
// (may be empty when unknown), sourceDirectory the source tree it was built from (may be empty).
std::vector<std::string> StubCandidates(const std::string& arch, const std::string& toolDirectory,
                                        const std::string& sourceDirectory);

// The first candidate that is a file; raises Exception listing every place searched when none is.
std::string FindStub(const std::string& arch, const std::string& toolDirectory, const std::string& sourceDirectory);

// The same for the running tool: its own folder and the source tree it was built from.
std::string FindStub(const std::string& arch);

// The folder of the running executable, or an empty string when it cannot be told.
std::string RunningToolDirectory();

}  // namespace sp

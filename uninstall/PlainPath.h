#pragma once
// Which paths from an install log the uninstaller will act on.
#include <string>

namespace sp {

// True for a full path that names one place as it stands: a drive path ("C:\A\B.TXT") or a network
// path ("\\SERVER\SHARE\B.TXT"), no empty, "." or ".." parts, no wildcard or other character that no
// file name may hold. Relative paths are refused: they would depend on the uninstaller's current
// directory, not on what the setup wrote.
bool IsPlainFullPath(const std::string& path);

}  // namespace sp

#pragma once
// Which paths from an install log the uninstaller will act on, and how it tells where one lies.
#include <string>

namespace sp {

// True for a full path on a drive that names one place as it stands ("C:\A\B.TXT"): no empty, "." or ".."
// parts, no name that ends in a dot or a blank (the system would drop them), no wildcard, stream (':') or
// other character that no file name may hold, and no device name (CON, NUL, COM1, LPT1 ...). Relative
// paths are refused: they would depend on the uninstaller's current directory, not on what the setup
// wrote. Network paths ("\\SERVER\SHARE\A") and device paths ("\\.\X", "\\?\C:\X") are refused too: the
// setup installs to a drive.
bool IsPlainFullPath(const std::string& path);

// True for a path that starts with two backslashes: a network or device path.
bool IsNetworkPath(const std::string& path);

// The part of path below folder ("C:\A\B\C.TXT" below "C:\A" is "B\C.TXT"), comparing without regard to
// the case of a to z; nothing when path does not lie below folder. folder has no trailing backslash.
bool PathBelow(const std::string& path, const std::string& folder, std::string* relative);

}  // namespace sp

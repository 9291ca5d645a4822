#pragma once
// The folders no product is installed into: a drive's root and the Windows folder. The uninstaller acts
// on what a log in the installation's folder names below that folder, so a log in one of these would let
// it loose on the system's own files: it refuses such a log whole. The setup refuses them as a
// destination by the same rule, so that what it installs can always be removed again.
#include <string>

namespace sp {

enum class ForbiddenFolder {
    None,
    DriveRoot,      // "C:\"
    WindowsFolder,  // the system's Windows folder, in any letter case
};

// Which of them folder is: a full path on a drive, with or without trailing backslashes, as is
// windowsDirectory. Letters a to z compare without regard to case.
ForbiddenFolder ForbiddenInstallFolder(const std::string& folder, const std::string& windowsDirectory);

}  // namespace sp

#pragma once
// The error that ends an installation run. Its message names what failed first (a file's path, a
// registry key) and then the cause in plain words, as the run's error box shows it:
// "C:\Program Files\Norvane\Norvane.exe: the disk is full".
#include <string>

#include "base/Exception.h"

namespace sp {

SP_MESSAGE_EXCEPTION(EInstallFailed);

inline constexpr const char* kDiskFullText = "the disk is full";

inline EInstallFailed InstallFailure(const std::string& what, const std::string& cause) {
    return EInstallFailed(what + ": " + cause);
}

}  // namespace sp

#include "apps/setuppack/SetupImageSize.h"

#include "base/Exception.h"

namespace sp {

std::string SetupSizeWarning(uint64_t size, bool is64) {
    if (is64 || size <= kLargestSureWin32Setup) return "";
    return "the setup program is " + std::to_string(size) +
           " bytes: a 32-bit program over 1 GiB may not start, since Windows maps it whole, archive and all, "
           "into the 2 GB of address space a 32-bit program has; build it with --arch win64";
}

void CheckSetupSize(uint64_t size) {
    if (size <= kLargestSetup) return;
    throw Exception("the setup program would be " + std::to_string(size) +
                    " bytes, past the 2 GiB a setup program can have");
}

}  // namespace sp

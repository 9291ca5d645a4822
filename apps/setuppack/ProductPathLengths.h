#pragma once
// The files of a product that its setup cannot write below its own default destination on a usual
// Windows: a file's full path may have at most 259 characters there, and the folder it goes into 247
// (the system keeps room for a short name). The setup skips such a file as one it cannot replace, so the
// product would be installed without it.
#include <string>
#include <vector>

#include "apps/setuppack/ProductIni.h"

namespace sp {

// The program-files folder a setup of the architecture ("win32" or "win64") gets on a 64-bit Windows.
std::string UsualProgramFilesFolder(const std::string& arch);

// One line per file that does not fit (its name as the product file shows it), naming the path it would
// have; the uninstaller, which goes into the Windows folder, is not looked at.
std::vector<std::string> FilesPastThePathLimit(const Product& product, const std::string& arch);

}  // namespace sp

// Creating the missing directories of a target path.
#include "archive/Compress.h"
#include "base/PlatformErrors.h"

namespace sp {

void TCompress::CreateDirectoryPath(const std::string& dir) {
    if (dir.empty()) return;
    std::string path = dir;
    if (EndsInBackslash(path)) path.pop_back();
    if (path.size() < 3) return;
    FileSystem& files = Files();
    if (files.DirectoryExists(path)) return;
    // Parents first: for "C:\A\B\" this call makes "C:\A", and its own call for "C:\" ends at the
    // length test, "C:" being two characters.
    CreateDirectoryPath(ExtractFilePath(path));
    if (!files.CreateDirectory(path)) throw EInOutError("Cannot create directory " + path);
    // Stored with the backslash because TargetKnown looks up ExtractFilePath(target), which keeps
    // it.
    createdDirectories_.insert(path + "\\");
}

void TCompress::MakeTargetDirectory(const std::string& dir) {
    if (dir == madeDirectory_) return;
    CreateDirectoryPath(dir);
    // Set only after success, so a directory that failed is tried again.
    madeDirectory_ = dir;
}

}  // namespace sp

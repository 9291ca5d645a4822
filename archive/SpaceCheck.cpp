// The free-space test made before each file when CheckSpaceBeforeExpand is on.
#include "archive/Compress.h"
#include "base/PlatformErrors.h"

namespace sp {
namespace {

constexpr int32_t kPlenty = 0x7FFFFFFF;
constexpr double kPlentyAsReal = 2147483647.0;

int DriveNumberOf(const std::string& path) {
    const std::string upper = AsciiUpper(path);
    if (upper.size() > 1 && upper[1] == ':') return static_cast<unsigned char>(upper[0]) - 64;
    return 0;
}

}  // namespace

int32_t TCompress::SpaceForFile(const std::string& path) {
    if (!CheckSpaceBeforeExpand) return kPlenty;
    const float free = DriveFreeSpace(DriveNumberOf(path));
    int32_t result = kPlenty;
    if (free < kPlentyAsReal) result = static_cast<int32_t>(free);
    if (result == kPlenty) return result;
    FileSystem& files = Files();
    if (files.FileExists(path)) {
        // The file will be replaced, so its bytes count as free.
        const int64_t size = files.Open(path, FileOpenMode::Read)->Size();
        if (static_cast<double>(size) + free < kPlentyAsReal)
            result = static_cast<int32_t>(result + size);
        else
            result = kPlenty;
    }
    return result;
}

float TCompress::DriveFreeSpace(int drive) { return static_cast<float>(Files().DriveFreeSpace(drive)); }

}  // namespace sp

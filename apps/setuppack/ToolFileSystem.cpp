#include "apps/setuppack/ToolFileSystem.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/Win32LocalTime.h"
#endif

namespace sp {

std::unique_ptr<FileSystem> MakeToolFileSystem() { return std::make_unique<NativeFileSystem>(); }

#ifdef _WIN32
std::optional<uint32_t> ToolWin32FileSystem::GetDosDateTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME local;
    SYSTEMTIME parts;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        !LocalFileTimeOf(data.ftLastWriteTime, local) || !FileTimeToSystemTime(&local, &parts))
        return std::nullopt;
    return DosDateTimeOf(parts.wYear, parts.wMonth, parts.wDay, parts.wHour, parts.wMinute, parts.wSecond);
}
#endif

}  // namespace sp

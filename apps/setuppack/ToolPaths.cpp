#include "apps/setuppack/ToolPaths.h"

#include "base/Exception.h"
#ifdef _WIN32
#include "platform/win32/Win32AnsiText.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Handle.h"
#endif

namespace sp {

#ifdef _WIN32
namespace {

// The path the system gives the open file, every junction and link on the way resolved, without the
// "\\?\" that it puts before it; "" when it cannot tell.
std::wstring FinalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, path.data(), MAX_PATH, FILE_NAME_NORMALIZED);
    if (length >= path.size()) {
        path.resize(length);
        length = GetFinalPathNameByHandleW(handle, path.data(), length, FILE_NAME_NORMALIZED);
    }
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
    if (path.starts_with(L"\\\\?\\")) return path.substr(4);
    return path;
}

}  // namespace
#endif

std::filesystem::path FsPath(const std::string& toolPath) {
#ifdef _WIN32
    return std::filesystem::path(WideFromAnsi(toolPath));
#else
    return std::filesystem::path(toolPath);
#endif
}

std::string ToolPath(const std::filesystem::path& path) {
#ifdef _WIN32
    if (auto ansi = AnsiFromWide(path.wstring())) return *ansi;
    throw Exception("\"" + Utf8Of(path) + "\": the system's code page " + std::to_string(AnsiCodePage()) +
                    " cannot hold this name, and the tool opens files through it");
#else
    return path.string();
#endif
}

std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool IsLink(const std::filesystem::path& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
#endif
}

std::filesystem::path ResolvedPath(const std::filesystem::path& path) {
#ifdef _WIN32
    const Win32Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.Valid()) {
        const std::wstring resolved = FinalPath(file.Get());
        if (!resolved.empty()) return std::filesystem::path(resolved);
    }
#endif
    return std::filesystem::weakly_canonical(path);
}

}  // namespace sp

#include "apps/setuppack/ToolPaths.h"

#include "base/Exception.h"
#ifdef _WIN32
#include "platform/win32/Win32AnsiText.h"
#endif

namespace sp {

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

}  // namespace sp

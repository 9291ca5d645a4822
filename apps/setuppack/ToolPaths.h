#pragma once
// The tool's paths between its own file functions and std::filesystem. The tool's file system takes
// narrow strings: on Linux the bytes of the names (UTF-8), on Windows the system's ANSI code page, in
// which the "A" functions take them. std::filesystem holds UTF-16 on Windows and reads and writes
// narrow strings there as UTF-8, so every crossing goes through these functions.
#include <filesystem>
#include <string>

namespace sp {

// A path of the tool (a command-line argument, a path the tool made) for std::filesystem.
std::filesystem::path FsPath(const std::string& toolPath);
// A path of std::filesystem for the tool's file functions. Raises Exception for a name that the
// system's ANSI code page cannot hold (Windows).
std::string ToolPath(const std::filesystem::path& path);
// A path written as UTF-8 (in a product file).
std::filesystem::path PathFromUtf8(const std::string& utf8);
// The path as UTF-8 (on Linux its bytes, whatever they are).
std::string Utf8Of(const std::filesystem::path& path);

// Whether what is at the path leads elsewhere: a symbolic link; on Windows any reparse point (a directory
// junction, a directory symbolic link), which MinGW's std::filesystem takes for a plain folder.
bool IsLink(const std::filesystem::path& path);
// The path with every link on its way resolved, as far as it exists. On Windows an existing path is
// resolved by the system, which follows junctions (MinGW's weakly_canonical leaves them as they stand).
std::filesystem::path ResolvedPath(const std::filesystem::path& path);

}  // namespace sp

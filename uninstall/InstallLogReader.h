#pragma once
// The install log as the uninstaller reads it: the lines the setup wrote, sorted by their tag.
#include <string>
#include <vector>

#include "format/InstallLogTags.h"
#include "platform/FileSystem.h"

namespace sp {

struct LoggedInstallation {
    bool started = false;    // the first line is the start line
    bool completed = false;  // the run that wrote it reached its end
    std::string appName;     // the first "AppName: " value
    std::vector<std::string> copied;        // "Copy: " paths, in order
    std::vector<std::string> registryKeys;  // "RegKey: " key paths, in order
    std::vector<std::string> createdFiles;  // "CreateFile: " paths, in order
    std::vector<std::string> unknownLines;  // lines with no known tag
};

// Splits the text into lines (CR LF or a lone LF ends a line) and sorts them by tag. Tags are matched
// exactly, letter case included; values are taken as they stand.
LoggedInstallation ParseInstallLog(const std::string& text);

// True when the text is plausibly an install log: it starts with the start line and names the product.
bool LooksLikeInstallLog(const LoggedInstallation& log);

// Reads a file as text, at most maxBytes + 1 bytes of it (so that a caller can tell a file that is too
// long); raises EInOutError when it cannot be opened or read.
std::string ReadTextFile(FileSystem& fileSystem, const std::string& path, size_t maxBytes);

}  // namespace sp

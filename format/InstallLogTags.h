#pragma once
// The install log ("install.log" in the destination) is the one record the uninstaller gets of an
// installation: tagged lines, each a fixed tag that ends with a blank followed directly by its value,
// every line ending with CR LF. The setup writes them in this order: the start, the product's name, a
// "Copy: " line per file expanded, the last registry key named, a "CreateFile: " line per shortcut and
// per file the program makes itself, and the completion line.

namespace sp {

inline constexpr const char* kLogInstallStarted = "*** Install started: ";
inline constexpr const char* kLogAppName = "AppName: ";
inline constexpr const char* kLogCopy = "Copy: ";
inline constexpr const char* kLogRegKey = "RegKey: ";
inline constexpr const char* kLogCreateFile = "CreateFile: ";
inline constexpr const char* kLogInstallCompleted = "*** Install Completed: ";

// The log's file name in the destination folder.
inline constexpr const char* kInstallLogName = "install.log";

}  // namespace sp

#pragma once
// What one uninstall run will remove, decided from the install log and the registry before anything is
// touched.
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "uninstall/InstallLogReader.h"

namespace sp {

inline constexpr const char* kUninstallKeyPrefix = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr const char* kAppPathsKeyPrefix = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
inline constexpr const char* kFtpOpenCommandKey = "ftp\\shell\\open\\command";

struct RegistryKeyName {
    RegistryRoot root = RegistryRoot::LocalMachine;
    std::string path;
};

// "HKEY_LOCAL_MACHINE\Software\..." for messages.
std::string FullKeyName(const RegistryKeyName& key);

struct UninstallPlan {
    std::string appName;
    std::string logPath;
    std::string directory;                 // the log's folder, without a trailing backslash
    std::vector<std::string> files;        // every file the log names, once each, in log order (not the log)
    std::vector<std::string> refused;      // log paths that are not plain full paths: never touched
    std::vector<RegistryKeyName> appPathKeys;  // application-path keys that point at a file of the log
    std::optional<RegistryKeyName> uninstallKey;  // the product's uninstall entry, when it is there
    bool ftpHandlerLeft = false;           // the ftp protocol still starts a program of this installation
};

// Decides what to remove. Nothing is changed; the registry is only read.
// - Files: the "Copy: " and "CreateFile: " paths, compared without regard to case, the log itself left
//   to the end of the run; paths that are not plain full paths are refused.
// - Application-path keys: the key that a "RegKey: " line names under App Paths, and the App Paths key of
//   each copied ".exe" file; each one only when its default value names a file of this installation, so
//   that a key another installation owns now is left alone.
// - The uninstall key of the "AppName: " product, when the name is a single key name and the key exists.
// - Whether the ftp protocol's open command (recorded with "RegKey: ftp\shell\open\command") still starts
//   a copied program: the previous handler was never recorded, so it cannot be put back.
UninstallPlan PlanUninstall(const LoggedInstallation& log, const std::string& logPath, Registry& registry);

}  // namespace sp

#pragma once
// The registry keys and values that the setup writes and the uninstaller removes again, as paths below
// their root key. Both sides take them from here, so that what one writes the other finds.

namespace sp {

// HKEY_LOCAL_MACHINE: the uninstall entry is this prefix followed by the product's name (ProgramName,
// the log's "AppName: "); the application path is the second prefix followed by ExeName.
inline constexpr const char* kUninstallKeyPrefix = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr const char* kAppPathsKeyPrefix = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// Values of the uninstall entry.
inline constexpr const char* kDisplayNameValue = "DisplayName";
inline constexpr const char* kUninstallStringValue = "UninstallString";
inline constexpr const char* kQuietUninstallStringValue = "QuietUninstallString";
// What Apps & Features shows besides the name, when the product gives a publisher, version or address.
inline constexpr const char* kPublisherValue = "Publisher";
inline constexpr const char* kDisplayVersionValue = "DisplayVersion";
inline constexpr const char* kUrlInfoAboutValue = "URLInfoAbout";
inline constexpr const char* kDisplayIconValue = "DisplayIcon";
inline constexpr const char* kInstallLocationValue = "InstallLocation";
inline constexpr const char* kEstimatedSizeValue = "EstimatedSize";  // REG_DWORD, KB
inline constexpr const char* kNoModifyValue = "NoModify";            // REG_DWORD 1: no "Change" button
inline constexpr const char* kNoRepairValue = "NoRepair";            // REG_DWORD 1: no "Repair" button
// Every value of the uninstall entry that the setup may write, by type. The uninstaller writes an entry
// back in this order: UninstallString first, so that a run stopped part-way leaves an entry that still
// starts the uninstall on its log (and none that Apps & Features shows but that starts nothing).
inline constexpr const char* kUninstallEntryStringValues[] = {
    kUninstallStringValue, kDisplayNameValue, kQuietUninstallStringValue, kPublisherValue,
    kDisplayVersionValue, kUrlInfoAboutValue, kDisplayIconValue, kInstallLocationValue};
inline constexpr const char* kUninstallEntryNumberValues[] = {kEstimatedSizeValue, kNoModifyValue, kNoRepairValue};

// HKEY_CLASSES_ROOT: the ftp protocol's entries, written only where the system has them.
inline constexpr const char* kFtpDefaultIconKey = "ftp\\DefaultIcon";
inline constexpr const char* kFtpOpenCommandKey = "ftp\\shell\\open\\command";

// HKEY_CURRENT_USER: the shell folders by value name (Programs, SendTo, Desktop), where the shortcuts go.
inline constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace sp

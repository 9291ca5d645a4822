#pragma once
// What one uninstall run will remove, decided from the install log and the registry before anything is
// touched.
//
// The uninstaller acts only on what the installation that wrote the log can have made:
// - files at or below the folder that holds the log (the destination);
// - the shortcuts "<AppName>.lnk" directly in the current user's Programs, SendTo and Desktop folders;
// - the uninstall key of "AppName: " when its UninstallString names this log, and the application-path
//   keys whose default value names a file of this installation.
// Setups of both widths leave the same uninstaller in the Windows folder, each writing its keys in the
// registry view of its own width: the installation's keys are those of the view its uninstall entry is in.
// Everything else a log names is refused: listed for the user, never touched.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "format/RegistryPaths.h"
#include "platform/Registry.h"
#include "uninstall/InstallLogReader.h"

namespace sp {

struct RegistryKeyName {
    RegistryRoot root = RegistryRoot::LocalMachine;
    std::string path;
    RegistryView view = RegistryView::Own;
};

// "HKEY_LOCAL_MACHINE\Software\..." for messages; a key of a named view says which.
std::string FullKeyName(const RegistryKeyName& key);

// What the ftp protocol's open command starts, as far as the uninstaller can tell.
enum class FtpHandler {
    NotThisInstallation,  // none recorded, none there, or another program
    ThisInstallation,     // a program of this installation: it still opens ftp:// addresses
    Unreadable,           // the key is there but cannot be opened: it may
};

// A key opened for reading. No key and not unopenable: it is not there. Unopenable: it is there (or may
// be) but could not be opened, so nothing is known of what it holds.
struct KeyToRead {
    std::unique_ptr<RegistryKey> key;
    bool unopenable = false;
};
KeyToRead OpenToRead(Registry& registry, const RegistryKeyName& keyName);
// The string value `name` of an open key; nothing when it is missing or no string (no value the setup
// wrote).
std::optional<std::string> StringOf(RegistryKey& key, const std::string& name);
// Whether an uninstall command (an entry's UninstallString) starts the uninstaller on the log at logPath,
// the paths compared without regard to case.
bool CommandNamesLog(const std::optional<std::string>& command, const std::string& logPath);

// Why a path of the log is left alone.
enum class Refusal {
    NotPlainPath,    // relative, "..", a stream, a device, a network path, a wildcard ...
    Outside,         // outside the destination, and not one of the product's own shortcuts
    ThroughLink,     // a junction or symbolic link below its folder leads elsewhere, or it is one
    OtherShortcut,   // "<AppName>.lnk", but the uninstall entry of that name is another installation's
};

struct RefusedPath {
    std::string path;  // as the log names it
    Refusal reason = Refusal::Outside;
};

// A file the plan removes: a folder it must stay in, and its path below that folder.
struct PlannedFile {
    std::string base;      // the destination or a shell folder, without a trailing backslash
    std::string relative;  // below base
    std::string path;      // as the log names it
};

// The uninstall entry named by "AppName: " when it exists but names another log.
struct ForeignEntry {
    RegistryKeyName key;
    std::string command;  // its UninstallString ("" when it has none)
};

struct UninstallPlan {
    std::string appName;
    std::string logPath;
    std::string directory;               // the log's folder, without a trailing backslash
    bool logComplete = false;            // the log has its "*** Install Completed" line
    std::vector<PlannedFile> files;      // once each: the copies, then the created files (not the log)
    std::vector<std::string> folders;    // folders below the directory that hold planned files, deepest first
    std::vector<RefusedPath> refused;    // in the same order
    // What the registry could not tell the plan about, named with what could not be removed (the log and
    // the entry then stay for another run): an uninstall or application-path key of this installation's
    // names that is there but cannot be opened, and the log's shortcut paths when the shell folders'
    // key cannot be opened.
    std::vector<std::string> unreadable;
    std::vector<RegistryKeyName> appPathKeys;     // application-path keys that point at a file of the log
    std::optional<RegistryKeyName> uninstallKey;  // the product's uninstall entry, when it names this log
    // The entry's values of the names the setup writes, as they are, to put them back if the log cannot go.
    std::vector<std::pair<std::string, std::string>> uninstallStrings;
    std::vector<std::pair<std::string, uint32_t>> uninstallNumbers;
    std::optional<ForeignEntry> foreignEntry;     // an entry of that name that names another log
    bool appNameIsKeyName = true;                 // "AppName: " is a single key name
    FtpHandler ftpHandler = FtpHandler::NotThisInstallation;
    // Every "Copy: " path lies outside the log's folder, where the setup writes them all: the log does not
    // describe the folder it is in (moved or renamed since, or the log given by another name for it, such
    // as a short name or another drive letter). A few such paths in a log that otherwise does are refused
    // one by one.
    bool copiesElsewhere = false;

    // The registry view of the installation's keys: that of its uninstall entry, else the program's own.
    RegistryView KeysView() const { return uninstallKey ? uninstallKey->view : RegistryView::Own; }
};

// The folder that holds the log, without a trailing backslash: the plan's directory.
std::string LogFolder(const std::string& logPath);

// Why a log in this folder is refused whole, before anything else: the folder is a drive's root or the
// Windows folder (ForbiddenInstallFolder), where the uninstaller would be let loose on the whole system.
// "" when it may be used. Asked of the log's folder as named, and of where that folder really is once
// every junction and link on the way is followed (Removal::HeldPath): a log reached through a junction to
// a drive's root is a log in that root.
std::string FolderRefusal(const std::string& folder, const std::string& windowsDirectory);
// FolderRefusal of the log's folder (LogFolder).
std::string LogFolderRefusal(const std::string& logPath, const std::string& windowsDirectory);

// Decides what to remove. Nothing is changed; the registry is only read. Takes time in proportion to the
// number of lines of the log.
// - Files: the "Copy: " and "CreateFile: " paths, compared without regard to case, the log itself left
//   to the end of the run. In a log that ends with its copies, the last copy is left out: the run stopped
//   while it wrote that file, which may still be the one that was in its place before.
// - Application-path keys: the key that a "RegKey: " line names under App Paths, and the App Paths key of
//   each copied ".exe" file; each one only when its default value names a file of this installation, so
//   that a key another installation owns now is left alone. One that cannot be opened is unreadable.
// - The uninstall key of the "AppName: " product, when the name is a single key name and the key's
//   UninstallString names this log: looked for in this program's view, then in the other one. A key of
//   that name that holds nothing, no value and no subkey (left by a run killed while it wrote the entry
//   back), is taken as it. An entry of that name in either view that names another log is the foreign entry;
//   the first one that cannot be opened is unreadable.
// - Shortcuts: when the shell folders' key cannot be opened, the log's paths outside the installation's
//   folder with the shortcut's name are unreadable.
// - Whether the ftp protocol's open command (recorded with "RegKey: ftp\shell\open\command") still starts
//   a copied program, or cannot be read: the previous handler was never recorded, so it cannot be put back.
UninstallPlan PlanUninstall(const LoggedInstallation& log, const std::string& logPath, Registry& registry);

}  // namespace sp

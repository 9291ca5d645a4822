#include "uninstall/UninstallPlan.h"

#include <algorithm>
#include <unordered_set>

#include "base/Exception.h"
#include "format/InstallFolders.h"
#include "platform/FileSystem.h"
#include "uninstall/CommandLine.h"
#include "uninstall/PlainPath.h"

namespace sp {
namespace {

using NameSet = std::unordered_set<std::string>;

// The form names are compared in: a to z raised.
std::string NameKey(const std::string& name) { return AsciiUpper(name); }

// The size test comes first because the subtraction is unsigned: a text shorter than the tail
// would otherwise wrap round to a huge offset.
bool EndsWithText(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && SameTextAscii(text.substr(text.size() - tail.size()), tail);
}

bool StartsWithText(const std::string& text, const std::string& head) {
    return text.size() >= head.size() && SameTextAscii(text.substr(0, head.size()), head);
}

// A name that stands for exactly one key below its parent.
bool IsSingleKeyName(const std::string& name) {
    // An empty name would turn a prefix such as kUninstallKeyPrefix into the parent key itself,
    // and deleting that would take the entries of other products too.
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 32) return false;
    return true;
}

// The entry's values of the names the setup writes, to write them back should the log not go.
void KeepUninstallValues(RegistryKey& entry, UninstallPlan& plan) {
    for (const char* value : kUninstallEntryStringValues)
        if (const auto text = StringOf(entry, value)) plan.uninstallStrings.emplace_back(value, *text);
    for (const char* value : kUninstallEntryNumberValues)
        if (const auto number = entry.ReadInteger(value)) plan.uninstallNumbers.emplace_back(value, *number);
}

void PlanUninstallKey(const LoggedInstallation& log, Registry& registry, UninstallPlan& plan) {
    plan.appNameIsKeyName = IsSingleKeyName(log.appName);
    if (!plan.appNameIsKeyName) return;
    // On a 32-bit Windows all three are the one key, which then gives the same answer each time: an
    // entry that cannot be opened is named once.
    bool unreadable = false;
    for (const RegistryView view : {RegistryView::Own, RegistryView::Bits32, RegistryView::Bits64}) {
        const RegistryKeyName key{RegistryRoot::LocalMachine, kUninstallKeyPrefix + log.appName, view};
        const KeyToRead entry = OpenToRead(registry, key);
        if (entry.unopenable && !unreadable) plan.unreadable.push_back(FullKeyName(key));
        unreadable |= entry.unopenable;
        if (!entry.key) continue;
        const auto command = StringOf(*entry.key, kUninstallStringValue);
        UninstallPlan values;
        KeepUninstallValues(*entry.key, values);
        // A key that holds nothing at all is what a run killed while it wrote this entry back leaves (it
        // makes the key, then writes UninstallString first); no setup leaves one so. One holding any
        // value or subkey of its own (a system component's entry: SystemComponent alone) is not it.
        const bool bare = entry.key->HoldsNothing();
        if (CommandNamesLog(command, plan.logPath) || bare) {
            if (plan.uninstallKey) continue;
            plan.uninstallKey = key;
            plan.uninstallStrings = std::move(values.uninstallStrings);
            plan.uninstallNumbers = std::move(values.uninstallNumbers);
        } else if (!plan.foreignEntry) {
            plan.foreignEntry = ForeignEntry{key, command.value_or("")};
        }
    }
}

// The folders the setup puts shortcuts in, as the registry gives them for the current user; nothing when
// their key is there but cannot be opened.
std::optional<std::vector<std::string>> ShortcutFolders(Registry& registry) {
    const KeyToRead key = OpenToRead(registry, {RegistryRoot::CurrentUser, kShellFoldersKey});
    if (key.unopenable) return std::nullopt;
    std::vector<std::string> folders;
    if (!key.key) return folders;
    for (const char* name : {"Programs", "SendTo", "Desktop"}) {
        auto folder = StringOf(*key.key, name);
        if (!folder) continue;
        DropTrailingBackslashes(*folder);
        if (IsPlainFullPath(*folder)) folders.push_back(*folder);
    }
    return folders;
}

class FilePlanner {
public:
    // shortcutFolders: nothing when they could not be read.
    FilePlanner(UninstallPlan& plan, std::optional<std::vector<std::string>> shortcutFolders, size_t paths)
        : plan_(plan),
          shortcutFoldersUnread_(!shortcutFolders),
          shortcutFolders_(std::move(shortcutFolders).value_or(std::vector<std::string>())),
          shortcutName_(plan.appName + ".lnk") {
        seen_.reserve(paths + 1);
        plan_.files.reserve(paths);
        seen_.insert(NameKey(plan.logPath));
    }

    void Add(const std::string& path) {
        if (!seen_.insert(NameKey(path)).second) return;
        if (!IsPlainFullPath(path)) return Refuse(path, Refusal::NotPlainPath);
        std::string relative;
        if (PathBelow(path, plan_.directory, &relative)) {
            plan_.files.push_back({plan_.directory, relative, path});
            AddFolders(relative);
            return;
        }
        // It may be a shortcut of this installation in a shell folder that could not be read.
        if (shortcutFoldersUnread_ && SameTextAscii(ExtractFileName(path), shortcutName_))
            return plan_.unreadable.push_back(path);
        for (const auto& folder : shortcutFolders_) {
            if (!PathBelow(path, folder, &relative) || !SameTextAscii(relative, shortcutName_)) continue;
            if (plan_.foreignEntry) return Refuse(path, Refusal::OtherShortcut);
            plan_.files.push_back({folder, relative, path});
            return;
        }
        Refuse(path, Refusal::Outside);
    }

    // Deepest first; folders of one depth in the order the log first reaches them.
    void SortFolders() {
        // Depth is the number of backslashes: "a" has 0 and "a\b\c" has 2. A folder can be removed
        // only once it is empty, so its subfolders have to go before it.
        const auto depth = [](const std::string& folder) { return std::count(folder.begin(), folder.end(), '\\'); };
        std::stable_sort(plan_.folders.begin(), plan_.folders.end(),
                         [&](const std::string& a, const std::string& b) { return depth(a) > depth(b); });
    }

private:
    void Refuse(const std::string& path, Refusal reason) { plan_.refused.push_back({path, reason}); }

    void AddFolders(const std::string& relative) {
        // Cuts the path at each backslash: "a\b\c.dll" yields "a" and then "a\b". The file name is
        // never taken for a folder, and a file directly in the destination adds none.
        for (size_t at = relative.find('\\'); at != std::string::npos; at = relative.find('\\', at + 1)) {
            std::string folder = relative.substr(0, at);
            if (folders_.insert(NameKey(folder)).second) plan_.folders.push_back(std::move(folder));
        }
    }

    UninstallPlan& plan_;
    const bool shortcutFoldersUnread_;
    const std::vector<std::string> shortcutFolders_;
    const std::string shortcutName_;
    NameSet seen_;
    NameSet folders_;
};

void PlanFiles(const LoggedInstallation& log, Registry& registry, UninstallPlan& plan) {
    // A name that could stand for more than one file leaves no shortcut to remove.
    std::optional<std::vector<std::string>> shortcutFolders(std::in_place);
    if (plan.appNameIsKeyName && IsPlainFullPath("C:\\" + plan.appName + ".lnk")) shortcutFolders = ShortcutFolders(registry);
    FilePlanner planner(plan, std::move(shortcutFolders), log.copied.size() + log.createdFiles.size());
    for (const auto& path : log.copied) planner.Add(path);
    const auto outside = [](const RefusedPath& refused) { return refused.reason == Refusal::Outside; };
    plan.copiesElsewhere = plan.files.empty() && std::any_of(plan.refused.begin(), plan.refused.end(), outside);
    for (const auto& path : log.createdFiles) planner.Add(path);
    planner.SortFolders();
}

// The copied programs of this installation: ".exe" files below its folder.
std::vector<std::string> CopiedPrograms(const LoggedInstallation& log, const UninstallPlan& plan) {
    std::vector<std::string> programs;
    for (const auto& path : log.copied)
        if (EndsWithText(path, ".exe") && IsPlainFullPath(path) && PathBelow(path, plan.directory, nullptr))
            programs.push_back(path);
    return programs;
}

void PlanAppPathKeys(const LoggedInstallation& log, Registry& registry, UninstallPlan& plan) {
    const auto programs = CopiedPrograms(log, plan);
    NameSet programKeys;
    for (const auto& program : programs) programKeys.insert(NameKey(program));
    NameSet found;
    const auto consider = [&](const std::string& name, const auto& namesThisInstallation) {
        if (found.count(NameKey(name)) != 0) return;
        const RegistryKeyName key{RegistryRoot::LocalMachine, kAppPathsKeyPrefix + name, plan.KeysView()};
        const KeyToRead appPath = OpenToRead(registry, key);
        if (appPath.unopenable) {
            found.insert(NameKey(name));
            plan.unreadable.push_back(FullKeyName(key));
            return;
        }
        const auto value = appPath.key ? StringOf(*appPath.key, "") : std::nullopt;
        if (!value || !namesThisInstallation(NameKey(*value))) return;
        found.insert(NameKey(name));
        plan.appPathKeys.push_back(key);
    };
    // The key a "RegKey: " line names: its value names a copied program, or the file of its name in the
    // installation's folder (the program need not have a "Copy: " line).
    for (const auto& key : log.registryKeys) {
        if (!StartsWithText(key, kAppPathsKeyPrefix)) continue;
        const std::string name = key.substr(std::string(kAppPathsKeyPrefix).size());
        if (!IsSingleKeyName(name)) continue;
        const std::string own = NameKey(plan.directory + "\\" + name);
        consider(name, [&](const std::string& value) { return value == own || programKeys.count(value) != 0; });
    }
    // The key of each copied program: its value names that program.
    for (const auto& program : programs) {
        const std::string own = NameKey(program);
        consider(ExtractFileName(program), [&](const std::string& value) { return value == own; });
    }
}

FtpHandler FtpHandlerOf(const LoggedInstallation& log, Registry& registry, const UninstallPlan& plan) {
    if (std::none_of(log.registryKeys.begin(), log.registryKeys.end(),
                     [](const std::string& key) { return SameTextAscii(key, kFtpOpenCommandKey); }))
        return FtpHandler::NotThisInstallation;
    const KeyToRead key = OpenToRead(registry, {RegistryRoot::ClassesRoot, kFtpOpenCommandKey, plan.KeysView()});
    if (key.unopenable) return FtpHandler::Unreadable;
    const auto command = key.key ? StringOf(*key.key, "") : std::nullopt;
    if (!command) return FtpHandler::NotThisInstallation;
    const std::string upper = AsciiUpper(*command);
    for (const auto& program : CopiedPrograms(log, plan))
        if (upper.find(AsciiUpper(program)) != std::string::npos) return FtpHandler::ThisInstallation;
    return FtpHandler::NotThisInstallation;
}

// The setup writes a "Copy: " line before it writes the file, and the file in place stays as it was until
// the new one is complete. A log that ends with its copies (no "RegKey: " or "CreateFile: " line, no
// closing line) stopped while the last of them was written: that file may still be the one that was there
// before, another installation's or the user's, and is no file of this log.
bool LastCopyMayBeUnmade(const LoggedInstallation& log) {
    return !log.completed && log.registryKeys.empty() && log.createdFiles.empty() && !log.copied.empty();
}

UninstallPlan PlanLog(const LoggedInstallation& log, const std::string& logPath, Registry& registry) {
    UninstallPlan plan;
    plan.appName = log.appName;
    plan.logPath = logPath;
    plan.logComplete = log.completed;
    plan.directory = LogFolder(logPath);
    PlanUninstallKey(log, registry, plan);
    PlanFiles(log, registry, plan);
    PlanAppPathKeys(log, registry, plan);
    plan.ftpHandler = FtpHandlerOf(log, registry, plan);
    return plan;
}

}  // namespace

KeyToRead OpenToRead(Registry& registry, const RegistryKeyName& keyName) {
    KeyToRead opened;
    opened.key = registry.OpenKeyInView(keyName.view, keyName.root, keyName.path, false);
    opened.unopenable = !opened.key && registry.LastOpenFailure() == KeyOpenFailure::Unopenable;
    return opened;
}

std::optional<std::string> StringOf(RegistryKey& key, const std::string& name) {
    try {
        return key.ReadString(name);
    } catch (const Exception&) {
        return std::nullopt;  // not a string: not a value this installation wrote
    }
}

bool CommandNamesLog(const std::optional<std::string>& command, const std::string& logPath) {
    return command && SameTextAscii(LogPathFromCommandLine(*command), logPath);
}

std::string FullKeyName(const RegistryKeyName& key) {
    std::string name = std::string(RegistryRootName(key.root)) + "\\" + key.path;
    if (key.view == RegistryView::Bits32) name += " (32-bit registry view)";
    if (key.view == RegistryView::Bits64) name += " (64-bit registry view)";
    return name;
}

std::string LogFolder(const std::string& logPath) {
    std::string folder = ExtractFilePath(logPath);
    DropTrailingBackslashes(folder);
    return folder;
}

std::string FolderRefusal(const std::string& folder, const std::string& windowsDirectory) {
    switch (ForbiddenInstallFolder(folder, windowsDirectory)) {
        case ForbiddenFolder::DriveRoot: return "the root of drive " + folder.substr(0, 1);
        case ForbiddenFolder::WindowsFolder: return "the Windows folder";
        case ForbiddenFolder::None: break;
    }
    return "";
}

std::string LogFolderRefusal(const std::string& logPath, const std::string& windowsDirectory) {
    return FolderRefusal(LogFolder(logPath), windowsDirectory);
}

UninstallPlan PlanUninstall(const LoggedInstallation& log, const std::string& logPath, Registry& registry) {
    if (!LastCopyMayBeUnmade(log)) return PlanLog(log, logPath, registry);
    LoggedInstallation made = log;
    made.copied.pop_back();
    return PlanLog(made, logPath, registry);
}

}  // namespace sp

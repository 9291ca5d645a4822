/*
 * Carries out a finished plan stage by stage and gathers what happened in one UninstallOutcome,
 * which the helpers fill in and CarryOut consults between stages. Files go before folders, so that
 * the folders can be empty by then, and the uninstall entry goes before the log, which a repeated
 * run would have to read. Complete() is the gate: a name in notRemoved ends the run early with the
 * log kept. Refused paths and folders that still hold other things are reported but do not close
 * that gate.
 */
#include "uninstall/UninstallRun.h"

#include <functional>

namespace sp {
namespace {

constexpr size_t kLeftListedAtMost = 50;

// An empty relative part means the base itself, so no trailing backslash appears: "C:\App" and ""
// give "C:\App".
std::string Joined(const std::string& base, const std::string& relative) {
    return relative.empty() ? base : base + "\\" + relative;
}

// Missing is only counted, not treated as a failure: a second run over a log whose files are
// mostly gone can still reach the end. A refusal is reported with its reason and does not keep the
// log either; only notRemoved does.
void RemoveListedFile(const PlannedFile& file, Removal& removal, UninstallOutcome& outcome) {
    switch (removal.RemoveFile(file.base, file.relative)) {
        case RemovalResult::Removed: ++outcome.filesRemoved; break;
        case RemovalResult::Missing: ++outcome.filesAlreadyGone; break;
        case RemovalResult::Refused: outcome.refused.push_back({file.path, Refusal::ThroughLink}); break;
        case RemovalResult::NotEmpty:
        case RemovalResult::Failed: outcome.notRemoved.push_back(file.path); break;
    }
}

// A key that could not be deleted is gone only when it is not there any more: one that cannot be opened
// may well be.
void RemoveKey(const RegistryKeyName& key, Registry& registry, Removal& removal, UninstallOutcome& outcome) {
    if (removal.DeleteRegistryKey(key.view, key.root, key.path)) return;
    const KeyToRead left = OpenToRead(registry, key);
    if (left.key || left.unopenable) outcome.notRemoved.push_back(FullKeyName(key));
}

// NotEmpty goes to keptFolders, which Complete() does not look at, so files the user put there do
// not hold back the rest of the uninstall.
void RemoveFolder(const std::string& directory, const std::string& folder, Removal& removal,
                  UninstallOutcome& outcome) {
    const std::string path = Joined(directory, folder);
    switch (removal.RemoveEmptyDirectory(directory, folder)) {
        case RemovalResult::Removed:
        case RemovalResult::Missing: break;
        case RemovalResult::NotEmpty: outcome.keptFolders.push_back(path); break;
        case RemovalResult::Refused: outcome.refused.push_back({path, Refusal::ThroughLink}); break;
        case RemovalResult::Failed: outcome.notRemoved.push_back(path); break;
    }
}

// Whether the product's entry in that view names the log (the handle closed again before any delete).
bool EntryNamesLog(const UninstallPlan& plan, RegistryView view, Registry& registry) {
    // The plan must have an uninstall key: the optional is dereferenced unchecked, and CarryOut
    // gets here only inside its test for it.
    const RegistryKeyName& entry = *plan.uninstallKey;
    const auto key = registry.OpenKeyInView(view, entry.root, entry.path, false);
    return key && CommandNamesLog(StringOf(*key, kUninstallStringValue), plan.logPath);
}

// Setups of both widths installed into one folder leave an entry of the product's name in each registry
// view, both naming this log: once the log is gone, neither could start an uninstall again. Another view
// is looked at only once the plan's entry is deleted: on a 32-bit Windows the views are that one key.
void RemoveOtherViewsEntries(const UninstallPlan& plan, Registry& registry, Removal& removal,
                             UninstallOutcome& outcome) {
    const RegistryKeyName& removed = *plan.uninstallKey;
    // Own is the same view as one of the other two. If the plan's key was in Own and the program
    // is 32-bit, Bits32 names the key just deleted; the lookup then finds nothing and it is passed
    // over.
    for (const RegistryView view : {RegistryView::Own, RegistryView::Bits32, RegistryView::Bits64}) {
        if (view != removed.view && EntryNamesLog(plan, view, registry))
            RemoveKey({removed.root, removed.path, view}, registry, removal, outcome);
    }
}

// Stops at the first write that fails, so false can also mean an entry that is only partly back.
bool RestoreUninstallKey(const UninstallPlan& plan, Registry& registry) {
    const auto& entry = *plan.uninstallKey;
    const auto key = registry.OpenKeyInView(entry.view, entry.root, entry.path, true);
    if (!key) return false;
    for (const auto& [name, text] : plan.uninstallStrings)
        if (!key->WriteString(name, text)) return false;
    for (const auto& [name, number] : plan.uninstallNumbers)
        if (!key->WriteInteger(name, number)) return false;
    return true;
}

// What is still in the installation's folder, the log left out, a reparse point named but not entered.
void ListWhatIsLeft(const UninstallPlan& plan, FileSystem& fileSystem, UninstallOutcome& outcome) {
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const std::string&)> walk = [&](const std::string& folder) {
        for (const auto& name : fileSystem.Files(folder)) {
            const std::string path = folder + "\\" + name;
            if (SameTextAscii(path, plan.logPath)) continue;
            if (outcome.leftInFolder.size() == kLeftListedAtMost) {
                outcome.leftInFolderMore = true;
                return;
            }
            outcome.leftInFolder.push_back(path);
        }
        for (const auto& name : fileSystem.SubDirectories(folder)) {
            // The return in the file loop ends only the innermost call; this test stops the
            // folders further up as well.
            if (outcome.leftInFolderMore) return;
            const std::string path = folder + "\\" + name;
            const auto attributes = fileSystem.GetAttributes(path);
            // What lies behind a link may be outside the installation, and a link to a parent
            // folder would make the walk endless.
            if (attributes && (*attributes & kFileAttributeReparsePoint) != 0) {
                outcome.leftInFolder.push_back(path);
                continue;
            }
            walk(path);
        }
    };
    walk(plan.directory);
}

}  // namespace

UninstallOutcome CarryOut(const UninstallPlan& plan, FileSystem& fileSystem, Registry& registry, Removal& removal) {
    UninstallOutcome outcome;
    // Starting with the unreadable names makes Complete() false from the outset: files are still
    // removed, but the log and the entry stay.
    outcome.notRemoved = plan.unreadable;
    outcome.refused = plan.refused;
    outcome.foreignEntry = plan.foreignEntry;
    outcome.appNameNoKeyName = !plan.appNameIsKeyName;
    outcome.ftpHandler = plan.ftpHandler;
    outcome.logIncomplete = !plan.logComplete;
    outcome.copiesElsewhere = plan.copiesElsewhere;
    for (const auto& file : plan.files) RemoveListedFile(file, removal, outcome);
    for (const auto& key : plan.appPathKeys) RemoveKey(key, registry, removal, outcome);
    for (const auto& folder : plan.folders) RemoveFolder(plan.directory, folder, removal, outcome);
    if (!outcome.Complete()) {
        outcome.logKept = true;
        if (outcome.logIncomplete) ListWhatIsLeft(plan, fileSystem, outcome);
        return outcome;
    }
    if (plan.uninstallKey) {
        RemoveKey(*plan.uninstallKey, registry, removal, outcome);
        if (outcome.Complete()) RemoveOtherViewsEntries(plan, registry, removal, outcome);
        if (!outcome.Complete()) {
            outcome.logKept = true;
            return outcome;
        }
    }
    const RemovalResult log = removal.RemoveFile(plan.directory, ExtractFileName(plan.logPath));
    // A refusal counts as a failure here, unlike for a listed file: the log would remain with no
    // entry to start from.
    if (log != RemovalResult::Removed && log != RemovalResult::Missing) {
        outcome.notRemoved.push_back(plan.logPath);
        outcome.logKept = true;
        if (plan.uninstallKey && !RestoreUninstallKey(plan, registry)) outcome.entryNotRestored = true;
        return outcome;
    }
    // The empty name stands for the folder itself. A failure from here on leaves logKept false,
    // because the log is already gone.
    switch (removal.RemoveEmptyDirectory(plan.directory, "")) {
        case RemovalResult::Removed: outcome.directoryRemoved = true; break;
        case RemovalResult::Missing: break;
        case RemovalResult::NotEmpty: outcome.directoryNotEmpty = true; break;
        case RemovalResult::Refused: outcome.refused.push_back({plan.directory, Refusal::ThroughLink}); break;
        case RemovalResult::Failed: outcome.notRemoved.push_back(plan.directory); break;
    }
    return outcome;
}

}  // namespace sp

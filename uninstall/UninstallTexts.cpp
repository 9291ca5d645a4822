/*
 * Builds the wording the uninstaller shows: why it stopped, the question before removal and the
 * summary afterwards. The functions only turn their arguments into strings; showing them is left
 * to the caller. SummaryText is the central one: it takes its first sentence from Headline, adds a
 * paragraph for each fact set in the UninstallOutcome and lets RefusedText describe what was left
 * alone. Optional paragraphs bring their own blank line in front, so one that is left out leaves
 * no gap.
 */
#include "uninstall/UninstallTexts.h"

#include <vector>

namespace sp {
namespace {

// Applies to each list by itself, so a summary with several lists can name more than ten things.
constexpr size_t kListedAtMost = 10;
constexpr const char* kNothingChanged = "\n\nNothing was changed.";

// Each item starts with a line break, so the result goes straight after a colon. `more` says that
// the caller's list was itself cut short. Thirteen items give ten lines and "... and 3 more", with
// `more` set "... and 3 more and others"; four items with `more` set give four lines and "... and
// others".
std::string ItemList(const std::vector<std::string>& items, bool more = false) {
    std::string list;
    for (size_t i = 0; i < items.size() && i < kListedAtMost; ++i) list += "\n    " + items[i];
    // The sizes are unsigned: the subtraction is done only once the list is known to be longer
    // than the limit, so it cannot wrap round.
    if (items.size() > kListedAtMost)
        list += "\n    ... and " + std::to_string(items.size() - kListedAtMost) + (more ? " more and others" : " more");
    else if (more)
        list += "\n    ... and others";
    return list;
}

std::string KeyList(const std::vector<RegistryKeyName>& keys) {
    std::vector<std::string> names;
    for (const auto& key : keys) names.push_back(FullKeyName(key));
    return ItemList(names);
}

// Zero takes the plural: "0 files were".
std::string Plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Keeps the order of outcome.refused, where the plan's refusals come before those met during
// removal. An empty result tells RefusedText to leave the paragraph out.
std::vector<std::string> RefusedFor(const UninstallOutcome& outcome, Refusal reason) {
    std::vector<std::string> paths;
    for (const auto& refused : outcome.refused)
        if (refused.reason == reason) paths.push_back(refused.path);
    return paths;
}

// An incomplete log is asked about first, because it makes Complete() false too and the general
// sentence would hide the cause. When something also failed to go, the general sentence is used.
std::string Headline(const std::string& appName, const UninstallOutcome& outcome) {
    if (outcome.logIncomplete && outcome.notRemoved.empty())
        return appName + " was not installed completely, so it could not be removed completely.";
    return outcome.Complete() ? appName + " has been removed from your computer."
                              : appName + " could not be removed completely.";
}

// Returns "" when nothing was left alone. It can have text after a successful run as well, since a
// refusal does not make the outcome incomplete.
std::string RefusedText(const std::string& appName, const std::string& directory, const UninstallOutcome& outcome) {
    std::string text;
    if (const auto paths = RefusedFor(outcome, Refusal::NotPlainPath); !paths.empty())
        text += "\n\nThese paths in the install log were left alone because they are not full paths on a drive "
                "of this computer:" +
                ItemList(paths);
    if (const auto paths = RefusedFor(outcome, Refusal::Outside); !paths.empty())
        text += "\n\nThese paths in the install log were left alone because they are outside the " + appName +
                " folder (" + directory + ") and are not " + appName + "'s shortcuts:" + ItemList(paths);
    // Holds both links found while planning and those met by the removal itself, so folders can be
    // listed here beside files, even the installation's own folder.
    if (const auto paths = RefusedFor(outcome, Refusal::ThroughLink); !paths.empty())
        text += "\n\nThese were left alone because they are, or lie behind, a junction or symbolic link that "
                "could lead elsewhere:" +
                ItemList(paths);
    if (const auto paths = RefusedFor(outcome, Refusal::OtherShortcut); !paths.empty())
        text += "\n\nThese shortcuts were left alone because they may belong to the other installation:" +
                ItemList(paths);
    if (outcome.foreignEntry) {
        text += "\n\nThe uninstall entry " + FullKeyName(outcome.foreignEntry->key) +
                " was left alone because it belongs to another installation";
        // An entry without an UninstallString has an empty command; the sentence then ends here
        // instead of announcing a command that is not there.
        text += outcome.foreignEntry->command.empty() ? "." : ": it runs\n    " + outcome.foreignEntry->command;
    }
    // CarryOut does not fill this list or the next one; they stay empty unless its caller adds the
    // entries.
    if (!outcome.otherProductsEntries.empty())
        text += "\n\nThese uninstall entries of other products name this install log too; they were left alone:" +
                KeyList(outcome.otherProductsEntries);
    if (!outcome.unreadableEntries.empty())
        text += "\n\nThese uninstall entries of other products could not be read; they were left alone:" +
                KeyList(outcome.unreadableEntries);
    if (outcome.appNameNoKeyName)
        text += "\n\nNo uninstall entry was removed: the product name in the install log is not a valid entry "
                "name:\n    " + appName;
    return text;
}

}  // namespace

// An empty name would give a caption that starts with a space, so the fixed one is used.
std::string UninstallCaption(const std::string& appName) {
    return appName.empty() ? std::string(kUninstallCaption) : appName + " Uninstall";
}

// Takes the whole caption, not the product name, so that the result reads "<AppName> Uninstall
// stopped: ...".
std::string StoppedText(const std::string& caption, const std::string& reason) {
    return caption + " stopped: " + reason;
}

// Two character literals cannot be added, hence the std::string around the constant; the other
// texts already have a string on the left.
std::string NoLogGivenText() {
    return "Norvane Uninstall needs the full path of the install log (install.log in the Norvane folder) on its "
           "command line. Start it from Add/Remove Programs in the Control Panel." +
           std::string(kNothingChanged);
}

std::string LogNotFullPathText(const std::string& logPath) {
    return "The install log must be given with its full path:\n    " + logPath + kNothingChanged;
}

std::string LogOnNetworkText(const std::string& logPath) {
    return "The install log must be on a drive of this computer, not a network path:\n    " + logPath +
           kNothingChanged;
}

// A run that finishes deletes its log, so this is what a second start after a success finds.
std::string LogMissingText(const std::string& logPath) {
    return "The install log was not found:\n    " + logPath +
           "\n\nNorvane may have been removed already." + kNothingChanged;
}

// The reason should not end with a line break: the closing sentence brings its own blank line.
std::string LogUnreadableText(const std::string& logPath, const std::string& reason) {
    return "The install log could not be read:\n    " + logPath + "\n" + reason + kNothingChanged;
}

std::string NotAnInstallLogText(const std::string& logPath) {
    return "This file is not an install log written by Setup:\n    " + logPath + kNothingChanged;
}

std::string LogFolderUnresolvedText(const std::string& directory) {
    return "The folder that holds the install log could not be opened:\n    " + directory + kNothingChanged;
}

// The place is put in the middle of a sentence and has to read well after "is in".
std::string LogFolderRefusedText(const std::string& logPath, const std::string& place) {
    return "This install log is in " + place + ":\n    " + logPath +
           "\n\nSetup never installs a product there, so the uninstaller will not act on this log." + kNothingChanged;
}

// With both lists empty only the question remains. The lists hold names ready to show, not
// registry keys.
std::string ConfirmRemovalText(const std::string& appName, const std::vector<std::string>& otherProducts,
                               const std::vector<std::string>& unreadableProducts) {
    std::string text = "Remove " + appName + " and all of its components?";
    if (!otherProducts.empty())
        text += "\n\nThese uninstall entries of other products name this install log too:" + ItemList(otherProducts) +
                "\n" + appName +
                " was installed into their folder later, and its install log took the place of theirs. Only what "
                "this log names is removed; those entries, and the files the log does not name, are left.";
    if (!unreadableProducts.empty())
        text += "\n\nThese uninstall entries of other products could not be read, so they may name this install log "
                "too; they are left:" +
                ItemList(unreadableProducts);
    return text;
}

// The directory is needed only for RefusedText; the other paragraphs speak of the product's folder
// by its name.
std::string SummaryText(const std::string& appName, const std::string& directory, const UninstallOutcome& outcome) {
    std::string text = Headline(appName, outcome);
    // Shown even when the count is zero. The log is not counted, as CarryOut removes it outside
    // the plan's files: three removed and one missing give "3 files were removed; 1 file was
    // already gone."
    text += "\n\n" + Plural(outcome.filesRemoved, "file was", "files were") + " removed";
    if (outcome.filesAlreadyGone > 0)
        text += "; " + Plural(outcome.filesAlreadyGone, "file was", "files were") + " already gone";
    text += ".";
    if (!outcome.notRemoved.empty()) {
        text += "\n\nThese could not be removed:" + ItemList(outcome.notRemoved);
        // When only the installation's folder itself could not be removed, the log is already gone
        // and another run would have nothing to read, so the advice is left out.
        if (outcome.logKept)
            text += "\n\nClose any program that uses them and run the uninstall again; the install log and the "
                    "uninstall entry have been kept for that.";
    }
    if (outcome.entryNotRestored)
        text += "\n\nThe uninstall entry had already been removed and could not be put back. To finish, start the "
                "uninstaller again with the install log's path.";
    if (outcome.logIncomplete) {
        text += "\n\nThe install log ends before the line that marks a finished installation: the setup that wrote "
                "it stopped early. Files of an earlier installation that it does not list may still be in place, "
                "so the install log and the uninstall entry have been kept.";
        // Empty when the folder holds nothing but the log. Fifty names gathered with more behind
        // them show as ten lines and "... and 40 more and others".
        if (!outcome.leftInFolder.empty())
            text += "\n\nThese are still in the " + appName + " folder:" +
                    ItemList(outcome.leftInFolder, outcome.leftInFolderMore);
        text += "\n\nTo remove " + appName + " completely, install it again and then remove it.";
    }
    // This flag makes Complete() false, so CarryOut has returned before touching the entry or the
    // log, as the text says.
    if (outcome.copiesElsewhere)
        text += "\n\nNone of the installed files that the install log names is in the folder that holds it. The "
                "folder may have been moved or renamed, or the uninstaller was started with another name for it; "
                "the install log and the uninstall entry have been kept.";
    text += RefusedText(appName, directory, outcome);
    if (!outcome.keptFolders.empty())
        text += "\n\nThese folders were kept because they still hold other files:" + ItemList(outcome.keptFolders);
    // Set only after the log has been deleted, so it can stand below a headline that says the
    // product has been removed.
    if (outcome.directoryNotEmpty)
        text += "\n\nThe " + appName + " folder was not removed because it still holds other files.";
    if (outcome.ftpHandler == FtpHandler::ThisInstallation)
        text += "\n\nftp:// addresses are still set to open with " + appName +
                ". The program that opened them before was not recorded, so it could not be restored; choose "
                "another FTP program for them.";
    // Nothing is known of the command here, so the wording stays conditional. NotThisInstallation
    // adds no paragraph at all.
    if (outcome.ftpHandler == FtpHandler::Unreadable)
        text += "\n\nftp:// addresses may still be set to open with " + appName +
                ": their setting could not be read. The program that opened them before was not recorded, so it "
                "could not be restored; if they open with " + appName + ", choose another FTP program for them.";
    return text;
}

}  // namespace sp

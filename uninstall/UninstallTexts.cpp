#include "uninstall/UninstallTexts.h"

#include <vector>

namespace sp {
namespace {

constexpr size_t kListedAtMost = 10;
constexpr const char* kNothingChanged = "\n\nNothing was changed.";

std::string ItemList(const std::vector<std::string>& items) {
    std::string list;
    for (size_t i = 0; i < items.size() && i < kListedAtMost; ++i) list += "\n    " + items[i];
    if (items.size() > kListedAtMost) list += "\n    ... and " + std::to_string(items.size() - kListedAtMost) + " more";
    return list;
}

std::string Plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string NoLogGivenText() {
    return "Norvane Uninstall needs the full path of the install log (install.log in the Norvane folder) on its "
           "command line. Start it from Add/Remove Programs in the Control Panel." +
           std::string(kNothingChanged);
}

std::string LogNotFullPathText(const std::string& logPath) {
    return "The install log must be given with its full path:\n    " + logPath + kNothingChanged;
}

std::string LogMissingText(const std::string& logPath) {
    return "The install log was not found:\n    " + logPath +
           "\n\nNorvane may have been removed already." + kNothingChanged;
}

std::string LogUnreadableText(const std::string& logPath, const std::string& reason) {
    return "The install log could not be read:\n    " + logPath + "\n" + reason + kNothingChanged;
}

std::string NotAnInstallLogText(const std::string& logPath) {
    return "This file is not an install log written by Setup:\n    " + logPath + kNothingChanged;
}

std::string ConfirmRemovalText(const std::string& appName) {
    return "Remove " + appName + " and all of its components?";
}

std::string SummaryText(const std::string& appName, const UninstallOutcome& outcome) {
    std::string text = outcome.Complete() ? appName + " has been removed from your computer."
                                          : appName + " could not be removed completely.";
    text += "\n\n" + Plural(outcome.filesRemoved, "file was", "files were") + " removed";
    if (outcome.filesAlreadyGone > 0)
        text += "; " + Plural(outcome.filesAlreadyGone, "file was", "files were") + " already gone";
    text += ".";
    if (!outcome.notRemoved.empty()) {
        text += "\n\nThese could not be removed:" + ItemList(outcome.notRemoved);
        if (outcome.logKept)
            text += "\n\nClose any program that uses them and run the uninstall again; the install log and the "
                    "uninstall entry have been kept for that.";
    }
    if (!outcome.refused.empty())
        text += "\n\nThese lines of the install log were left alone because they do not name a full path:" +
                ItemList(outcome.refused);
    if (outcome.directoryNotEmpty)
        text += "\n\nThe " + appName + " folder was not removed because it still holds other files.";
    if (outcome.ftpHandlerLeft)
        text += "\n\nftp:// addresses are still set to open with " + appName +
                ". The program that opened them before was not recorded, so it could not be restored; choose "
                "another FTP program for them.";
    return text;
}

}  // namespace sp

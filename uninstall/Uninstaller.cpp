#include "uninstall/Uninstaller.h"

#include <exception>

#include "base/Exception.h"
#include "uninstall/InstallLogReader.h"
#include "uninstall/PlainPath.h"
#include "uninstall/SharedLog.h"
#include "uninstall/UninstallPlan.h"
#include "uninstall/UninstallRun.h"
#include "uninstall/UninstallTexts.h"

namespace sp {
namespace {

constexpr size_t kLargestLog = 16 * 1024 * 1024;  // some 100,000 lines of long paths and more

// The boxes of one run, captioned "Norvane Uninstall" until the log has named the product; in the quiet
// mode none at all, and the one question counts as Yes.
class UninstallBoxes {
public:
    UninstallBoxes(Dialogs& dialogs, UninstallMode mode) : dialogs_(dialogs), quiet_(mode == UninstallMode::Quiet) {}

    void NameProduct(const std::string& appName) { caption_ = UninstallCaption(appName); }
    const std::string& Caption() const { return caption_; }

    ModalAnswer Show(const std::string& text, MessageKind kind, MessageButtons buttons) {
        if (quiet_) return buttons == MessageButtons::YesNo ? ModalAnswer::Yes : ModalAnswer::Ok;
        MessageBoxRequest request;
        request.text = text;
        request.caption = caption_;
        request.kind = kind;
        request.buttons = buttons;
        return dialogs_.ShowMessageBox(request);
    }

    UninstallStatus LogProblem(const std::string& text) {
        Show(text, MessageKind::Error, MessageButtons::Ok);
        return UninstallStatus::LogProblem;
    }

private:
    Dialogs& dialogs_;
    bool quiet_;
    std::string caption_ = kUninstallCaption;
};

UninstallStatus RemoveInstallation(UninstallServices& services, UninstallBoxes& boxes, const LoggedInstallation& log,
                                   const std::string& logPath, const OtherEntries& otherEntries) {
    const UninstallPlan plan = PlanUninstall(log, logPath, services.registry);
    UninstallOutcome outcome = CarryOut(plan, services.fileSystem, services.registry, services.removal);
    outcome.otherProductsEntries = otherEntries.naming;
    outcome.unreadableEntries = otherEntries.unreadable;
    boxes.Show(SummaryText(log.appName, plan.directory, outcome),
               outcome.Complete() ? MessageKind::Information : MessageKind::Error, MessageButtons::Ok);
    if (!outcome.Complete()) return UninstallStatus::Incomplete;
    const bool refusedAny = !outcome.refused.empty() || outcome.foreignEntry || outcome.appNameNoKeyName ||
                            !outcome.otherProductsEntries.empty() || !outcome.unreadableEntries.empty();
    return refusedAny ? UninstallStatus::Refused : UninstallStatus::Removed;
}

}  // namespace

UninstallStatus RunUninstall(UninstallServices& services, const std::string& logPath, UninstallMode mode) {
    UninstallBoxes boxes(services.dialogs, mode);
    if (logPath.empty()) return boxes.LogProblem(NoLogGivenText());
    if (IsNetworkPath(logPath)) return boxes.LogProblem(LogOnNetworkText(logPath));
    if (!IsPlainFullPath(logPath)) return boxes.LogProblem(LogNotFullPathText(logPath));
    const std::string place = LogFolderRefusal(logPath, services.fileSystem.WindowsDirectory());
    if (!place.empty()) return boxes.LogProblem(LogFolderRefusedText(logPath, place));
    if (!services.fileSystem.FileExists(logPath)) return boxes.LogProblem(LogMissingText(logPath));
    // Every removal in the log's folder is checked against where that folder is now, before the log is
    // read: renaming it (or a folder above it) and putting a junction in its place, while the log is read
    // or the question waits, leads nowhere else.
    const std::string directory = LogFolder(logPath);
    if (!services.removal.HoldFolder(directory)) return boxes.LogProblem(LogFolderUnresolvedText(directory));
    // Where it is held is where the removals act: reached through a junction (or a substituted drive),
    // the folder may be a drive's root or the Windows folder after all.
    if (const auto held = services.removal.HeldPath(directory)) {
        const std::string heldPlace = FolderRefusal(*held, services.fileSystem.WindowsDirectory());
        if (!heldPlace.empty()) return boxes.LogProblem(LogFolderRefusedText(logPath, heldPlace));
    }

    LoggedInstallation log;
    try {
        const std::string text = ReadTextFile(services.fileSystem, logPath, kLargestLog);
        if (text.size() > kLargestLog) return boxes.LogProblem(NotAnInstallLogText(logPath));
        log = ParseInstallLog(text);
    } catch (const Exception& error) {
        return boxes.LogProblem(LogUnreadableText(logPath, error.Message()));
    }
    if (!LooksLikeInstallLog(log)) return boxes.LogProblem(NotAnInstallLogText(logPath));
    boxes.NameProduct(log.appName);

    // Another product's entry names this log as well: its command is the same as this product's, so the
    // uninstaller may have been started for either. Only the user can tell; unattended, nothing is done.
    // So too when another product's entry cannot be read: it may name this log.
    const auto otherEntries = OtherProductsEntries(services.registry, services.removal, log.appName, logPath);
    if (otherEntries.Any() && mode == UninstallMode::Quiet) return UninstallStatus::LogProblem;
    if (boxes.Show(ConfirmRemovalText(log.appName, EntryNames(otherEntries.naming), EntryNames(otherEntries.unreadable)),
                   MessageKind::Confirmation, MessageButtons::YesNo) != ModalAnswer::Yes)
        return UninstallStatus::Cancelled;
    try {
        return RemoveInstallation(services, boxes, log, logPath, otherEntries);
    } catch (const std::exception& error) {
        boxes.Show(StoppedText(boxes.Caption(), error.what()), MessageKind::Error, MessageButtons::Ok);
        return UninstallStatus::Incomplete;
    }
}

}  // namespace sp

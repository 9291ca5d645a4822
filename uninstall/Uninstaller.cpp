/*
 * Runs one uninstall from the log's path to the final message. It checks the path, reads and
 * parses the log, asks the user, and only then plans and carries out the removal. Each way out
 * before the user's Yes leaves the system as it was, which the error texts rely on when they say
 * so. The status returned sums up the same outcome that the final message describes.
 */
#include "uninstall/Uninstaller.h"

#include "base/Exception.h"
#include "uninstall/InstallLogReader.h"
#include "uninstall/PlainPath.h"
#include "uninstall/UninstallPlan.h"
#include "uninstall/UninstallRun.h"
#include "uninstall/UninstallTexts.h"

namespace sp {
namespace {

constexpr size_t kLargestLog = 16 * 1024 * 1024;  // some 100,000 lines of long paths and more

ModalAnswer Show(Dialogs& dialogs, const std::string& text, MessageKind kind, MessageButtons buttons) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = kUninstallCaption;
    request.kind = kind;
    request.buttons = buttons;
    return dialogs.ShowMessageBox(request);
}

// Shows the error and hands back the matching status, so that each check in RunUninstall can end
// the run in one statement.
UninstallStatus LogProblem(Dialogs& dialogs, const std::string& text) {
    Show(dialogs, text, MessageKind::Error, MessageButtons::Ok);
    return UninstallStatus::LogProblem;
}

}  // namespace

UninstallStatus RunUninstall(UninstallServices& services, const std::string& logPath) {
    Dialogs& dialogs = services.dialogs;
    if (logPath.empty()) return LogProblem(dialogs, NoLogGivenText());
    // Must come before the next check, which turns down network paths as well but would explain
    // them with the less exact message.
    if (IsNetworkPath(logPath)) return LogProblem(dialogs, LogOnNetworkText(logPath));
    if (!IsPlainFullPath(logPath)) return LogProblem(dialogs, LogNotFullPathText(logPath));
    const std::string place = LogFolderRefusal(logPath, services.fileSystem.WindowsDirectory());
    if (!place.empty()) return LogProblem(dialogs, LogFolderRefusedText(logPath, place));
    // Tested separately so that a log already gone gets its own message and is not reported as
    // unreadable.
    if (!services.fileSystem.FileExists(logPath)) return LogProblem(dialogs, LogMissingText(logPath));

    LoggedInstallation log;
    try {
        const std::string text = ReadTextFile(services.fileSystem, logPath, kLargestLog);
        // A text of exactly 16,777,216 bytes still passes; anything longer is turned away before
        // it is parsed.
        if (text.size() > kLargestLog) return LogProblem(dialogs, NotAnInstallLogText(logPath));
        log = ParseInstallLog(text);
    } catch (const Exception& error) {
        return LogProblem(dialogs, LogUnreadableText(logPath, error.Message()));
    }
    if (!LooksLikeInstallLog(log)) return LogProblem(dialogs, NotAnInstallLogText(logPath));

    if (Show(dialogs, ConfirmRemovalText(log.appName), MessageKind::Confirmation, MessageButtons::YesNo) !=
        ModalAnswer::Yes)
        return UninstallStatus::Cancelled;

    // The plan is made in full before the first deletion, because its registry checks must see the
    // state the installation left.
    const UninstallPlan plan = PlanUninstall(log, logPath, services.registry);
    const UninstallOutcome outcome = CarryOut(plan, services.fileSystem, services.registry, services.removal);
    Show(dialogs, SummaryText(log.appName, plan.directory, outcome),
         outcome.Complete() ? MessageKind::Information : MessageKind::Error, MessageButtons::Ok);
    // Failure outranks refusal: one file that could not be removed and one refused path together
    // give Incomplete.
    if (!outcome.Complete()) return UninstallStatus::Incomplete;
    const bool refusedAny = !outcome.refused.empty() || outcome.foreignEntry || outcome.appNameNoKeyName;
    return refusedAny ? UninstallStatus::Refused : UninstallStatus::Removed;
}

}  // namespace sp

#include "uninstall/Uninstaller.h"

#include "base/Exception.h"
#include "uninstall/InstallLogReader.h"
#include "uninstall/PlainPath.h"
#include "uninstall/UninstallPlan.h"
#include "uninstall/UninstallRun.h"
#include "uninstall/UninstallTexts.h"

namespace sp {
namespace {

constexpr size_t kLargestLog = 4 * 1024 * 1024;

ModalAnswer Show(Dialogs& dialogs, const std::string& text, MessageKind kind, MessageButtons buttons) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = kUninstallCaption;
    request.kind = kind;
    request.buttons = buttons;
    return dialogs.ShowMessageBox(request);
}

UninstallStatus LogProblem(Dialogs& dialogs, const std::string& text) {
    Show(dialogs, text, MessageKind::Error, MessageButtons::Ok);
    return UninstallStatus::LogProblem;
}

}  // namespace

UninstallStatus RunUninstall(UninstallServices& services, const std::string& logPath) {
    Dialogs& dialogs = services.dialogs;
    if (logPath.empty()) return LogProblem(dialogs, NoLogGivenText());
    if (!IsPlainFullPath(logPath)) return LogProblem(dialogs, LogNotFullPathText(logPath));
    if (!services.fileSystem.FileExists(logPath)) return LogProblem(dialogs, LogMissingText(logPath));

    LoggedInstallation log;
    try {
        const std::string text = ReadTextFile(services.fileSystem, logPath, kLargestLog);
        if (text.size() > kLargestLog) return LogProblem(dialogs, NotAnInstallLogText(logPath));
        log = ParseInstallLog(text);
    } catch (const Exception& error) {
        return LogProblem(dialogs, LogUnreadableText(logPath, error.Message()));
    }
    if (!LooksLikeInstallLog(log)) return LogProblem(dialogs, NotAnInstallLogText(logPath));

    if (Show(dialogs, ConfirmRemovalText(log.appName), MessageKind::Confirmation, MessageButtons::YesNo) !=
        ModalAnswer::Yes)
        return UninstallStatus::Cancelled;

    const UninstallPlan plan = PlanUninstall(log, logPath, services.registry);
    const UninstallOutcome outcome = CarryOut(plan, services.fileSystem, services.registry, services.removal);
    Show(dialogs, SummaryText(log.appName, outcome),
         outcome.Complete() ? MessageKind::Information : MessageKind::Error, MessageButtons::Ok);
    return outcome.Complete() ? UninstallStatus::Removed : UninstallStatus::Incomplete;
}

}  // namespace sp

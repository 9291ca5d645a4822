/*
 * Turns the argument text into one of four outcomes, tried in this order: the usage text, a
 * refusal, an unattended run or the wizard. The account is opened between the first two, because a
 * log file that cannot be created becomes a refusal as well.
 */
#include "setup/SetupCommand.h"

#include "setup/UnattendedSetup.h"

namespace sp {
namespace {

void ShowBox(Dialogs& dialogs, const std::string& text, MessageKind kind) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = "Setup";
    request.kind = kind;
    request.buttons = MessageButtons::Ok;
    dialogs.ShowMessageBox(request);
}

}  // namespace

SetupExitCode RunSetupCommand(const SetupServices& services, Dialogs& dialogs, SetupFrontEnd& frontEnd,
                              const std::string& arguments) {
    SetupCommandLine line = ParseSetupCommandLine(arguments, services.fileSystem.WindowsDirectory());
    // /? runs nothing: a /LOG file it names keeps the account of the run before.
    if (line.help && line.error.empty()) {
        if (!frontEnd.WriteToConsole(SetupUsageText())) ShowBox(dialogs, SetupUsageText(), MessageKind::Information);
        return SetupExitCode::Success;
    }
    const auto account = OpenRunAccount(services.fileSystem, line);
    // /? beside a fault, as in "/? /X", is refused here like any other faulty line.
    if (!line.error.empty()) {
        if (account) account->Line("Bad command line: " + line.error);
        // The returned code is not needed: AccountExitCode changes only Success and
        // FilesNotReplaced.
        AccountExitCode(account.get(), SetupExitCode::BadCommandLine);
        const std::string text = "Bad command line: " + line.error + "\r\n\r\n" + SetupUsageText();
        if (!line.silent) ShowBox(dialogs, text, MessageKind::Error);
        return SetupExitCode::BadCommandLine;
    }
    if (line.silent) return RunUnattendedSetup(services, line, account.get());
    return frontEnd.RunWizard(line, account.get());
}

}  // namespace sp

#include "setup/SetupProgram.h"

#include "setup/Setup.h"
#include "format/SetupSettingsIni.h"
#include "setup/SettingsResource.h"

namespace sp {

SetupProgram::~SetupProgram() {
    // The wizard uses frmCopy, so it must go first.
    frmMain.reset();
    frmCopy.reset();
}

void SetupProgram::Start() {
    application.Title = "Setup";
    settingsFromResource = HasSettingsResource(services.resources);
    frmMain = std::make_unique<TfrmMain>(*this, LoadSetupSettings(services.resources));
    application.SetMainForm(frmMain.get());
    frmCopy = std::make_unique<TfrmCopy>(*this);
}

void SetupProgram::Run() {
    // An end requested during Start leaves the backdrop unshown.
    if (frmMain && !application.Terminated()) frmMain->Show();
    application.Run();
}

SetupExitCode SetupProgram::Execute() {
    try {
        Start();
        Run();
    } catch (const std::exception& error) {
        if (account) account->Line(std::string("Failed: ") + error.what());
        AccountExitCode(account, SetupExitCode::Failed);
        application.ShowException(error);
        return SetupExitCode::Failed;
    }
    return AccountExitCode(account, ExitCode());
}

}  // namespace sp

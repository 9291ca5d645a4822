#include "setup/SetupProgram.h"

#include "setup/Setup.h"
#include "format/SetupSettingsIni.h"

namespace sp {

SetupProgram::~SetupProgram() {
    frmMain.reset();
    frmCopy.reset();
}

void SetupProgram::Start() {
    application.Title = "Setup";
    frmMain = std::make_unique<TfrmMain>(*this, LoadSetupSettings(services.resources));
    application.SetMainForm(frmMain.get());
    frmCopy = std::make_unique<TfrmCopy>(*this);
}

void SetupProgram::Run() {
    if (frmMain && !application.Terminated()) frmMain->Show();
    application.Run();
}

}  // namespace sp

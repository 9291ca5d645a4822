#pragma once
// The setup program: its start (application title, settings, the backdrop form whose creation handler
// prepares everything, the hidden progress dialog), its event loop, and its end (the forms destroyed,
// the backdrop with the wizard it owns first).
#include <memory>
#include <optional>

#include "setup/Copy.h"
#include "setup/Main.h"
#include "setup/RunAccount.h"
#include "setup/SetupCommandLine.h"
#include "setup/SetupServices.h"
#include "ui/model/Application.h"

namespace sp {

class SetupProgram {
public:
    SetupProgram(const SetupServices& services, ui::TApplication& application)
        : services(services), application(application) {}
    ~SetupProgram();
    SetupProgram(const SetupProgram&) = delete;
    SetupProgram& operator=(const SetupProgram&) = delete;

    // Sets the title "Setup", takes the settings (from the program's resource when it has them), creates
    // the backdrop as the main form and the progress dialog, hidden.
    void Start();
    // Shows the backdrop and runs the event loop until the end is requested.
    void Run();
    // Start and Run; an error of the start (settings that cannot be read) is shown in the general error
    // box and written to the account. Returns the exit code.
    SetupExitCode Execute();
    // The outcome of the installation run when there was one, else Cancelled (the only other way out).
    SetupExitCode ExitCode() const { return runOutcome.value_or(SetupExitCode::Cancelled); }

    // The wizard, once the backdrop's private message has created it.
    TfrmSetup* frmSetup() const { return frmMain ? frmMain->frmSetup.get() : nullptr; }

    SetupServices services;
    ui::TApplication& application;
    std::unique_ptr<TfrmMain> frmMain;
    std::unique_ptr<TfrmCopy> frmCopy;

    SetupCommandLine commandLine;    // its destination, when given, is where the path page starts
    RunAccount* account = nullptr;   // the /LOG account, when asked for
    bool settingsFromResource = false;  // a product's setup: the uninstall entry gets QuietUninstallString
    std::optional<SetupExitCode> runOutcome;  // set by the installation run
};

}  // namespace sp

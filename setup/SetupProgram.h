#pragma once
// The setup program: its start (application title, settings, the backdrop form whose creation handler
// prepares everything, the hidden progress dialog), its event loop, and its end (the forms destroyed,
// the backdrop with the wizard it owns first).
#include <memory>

#include "setup/Copy.h"
#include "setup/Main.h"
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

    // The wizard, once the backdrop's private message has created it.
    TfrmSetup* frmSetup() const { return frmMain ? frmMain->frmSetup.get() : nullptr; }

    SetupServices services;
    ui::TApplication& application;
    std::unique_ptr<TfrmMain> frmMain;
    std::unique_ptr<TfrmCopy> frmCopy;
};

}  // namespace sp

#pragma once
// What setup.exe does with its arguments: a refused command line is reported (in the /LOG file, and in a
// box unless /S was given) with exit code 2 and nothing changed; /? lists the switches on the console the
// program was started from, or in a box; /S installs unattended; anything else runs the wizard.
#include <string>

#include "platform/Dialogs.h"
#include "setup/RunAccount.h"
#include "setup/SetupCommandLine.h"
#include "setup/SetupServices.h"

namespace sp {

// The parts that need the window system, given by the program's entry.
class SetupFrontEnd {
public:
    // Writes the text to the console of the process that started the setup; false when there is none.
    virtual bool WriteToConsole(const std::string& text) = 0;
    // Runs the backdrop and the wizard with the command line's destination and account.
    virtual SetupExitCode RunWizard(const SetupCommandLine& line, RunAccount* account) = 0;

protected:
    ~SetupFrontEnd() = default;
};

SetupExitCode RunSetupCommand(const SetupServices& services, Dialogs& dialogs, SetupFrontEnd& frontEnd,
                              const std::string& arguments);

}  // namespace sp

#pragma once
// The installation without the backdrop, the wizard or any question (setup /S): the destination from the
// command line or the product's TargetPath, made with its parents; backups and shortcuts as the command
// line says (both by default); the same installation run through the same engine as the wizard's, with
// the same install log, registry entries, shortcuts and uninstaller. Unlike the wizard it makes no empty
// "Backup" folder up front (backups make the folders they need), so that an installation that replaced
// nothing leaves nothing behind after its uninstall. Nothing is shown: what happens goes to the run's
// account (/LOG) when there is one, and the outcome is the exit code.
#include "setup/RunAccount.h"
#include "setup/SetupCommandLine.h"
#include "setup/SetupServices.h"

namespace sp {

SetupExitCode RunUnattendedSetup(const SetupServices& services, const SetupCommandLine& line, RunAccount* account);

}  // namespace sp

#pragma once
// A front end for unattended runs in the tests: no console, and a wizard that must never be started.
#include <gtest/gtest.h>

#include "setup/SetupCommand.h"

namespace sp::test {

struct NoWizard : SetupFrontEnd {
    bool WriteToConsole(const std::string&) override { return false; }
    SetupExitCode RunWizard(const SetupCommandLine&, RunAccount*) override {
        ADD_FAILURE() << "the wizard ran";
        return SetupExitCode::Cancelled;
    }
};

}  // namespace sp::test

#pragma once
// The platform services the setup works through; the setup includes no header of an operating system.
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/ModuleResources.h"
#include "platform/ProcessEnvironment.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Screen.h"
#include "platform/ShellLinks.h"

namespace sp {

struct SetupServices {
    FileSystem& fileSystem;
    Registry& registry;
    ModuleResources& resources;
    ShellLinks& shellLinks;
    Processes& processes;
    Clock& clock;
    Screen& screen;
    ProcessEnvironment& environment;
};

}  // namespace sp

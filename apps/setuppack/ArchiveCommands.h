#pragma once
#include <CLI/CLI.hpp>

namespace sp {

// The verbs over whole archives: create, list, test and extract.
void RegisterArchiveCommands(CLI::App& app);

}  // namespace sp

#pragma once
#include <CLI/CLI.hpp>

namespace sp {

// The verbs that run one codec over a raw stream: encode and decode.
void RegisterCodecCommands(CLI::App& app);

}  // namespace sp

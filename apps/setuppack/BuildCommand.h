#pragma once
// setuppack build: a product's setup program from its product file, without a compiler. A copy of the
// prebuilt setup program (the stub) gets two resources: "SETUPINI"/"SETTINGS", the settings the setup
// reads at start-up, and "TCOMPRESS"/"DATA", the archive of the product's files. Resources of those
// names already in the stub (a setup program built before) are replaced, never doubled. A signed stub
// loses its Authenticode signature first (the tool says so): the output is to be signed anew.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

namespace sp {

struct BuildOptions {
    std::string productFile;
    std::string output = "Setup.exe";
    std::string arch = "win32";  // which stub to look for
    bool archGiven = false;      // --arch was on the command line (checked against an explicit stub)
    std::string stub;            // explicit stub; found by StubLocator when empty
    std::string bin;             // overrides the product file's Bin= folder
    bool verbose = false;
    unsigned threads = 0;        // entries compressed at once; 0: one per processor core
};

// Raises Exception (EIniLine for faults of the product file) on failure; writes nothing then.
void RunBuild(const BuildOptions& options, std::FILE* out);

void RegisterBuildCommand(CLI::App& app);

}  // namespace sp

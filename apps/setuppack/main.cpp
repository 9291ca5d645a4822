// setuppack: creates, lists, tests and extracts archives, runs the codecs over raw streams,
// and builds a product's setup.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "apps/setuppack/ArchiveCommands.h"
#include "apps/setuppack/BuildCommand.h"
#include "apps/setuppack/CodecCommands.h"
#include "apps/setuppack/CommandError.h"
#include "apps/setuppack/CommandIo.h"
#include "platform/TemporaryFiles.h"
#ifdef _WIN32
#include "platform/win32/Win32AnsiText.h"
#endif

namespace {

// What a verb printed (a listing, a test report, a summary) is its result: output that did not reach
// standard output (a full disk, a closed pipe) is a failure of the verb.
bool StandardOutputFailed() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return false;
    std::fprintf(stderr, "setuppack: Cannot write standard output: %s\n", std::strerror(errno));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // An interrupted command leaves no temporary file behind (and so no changed output).
    sp::InstallTemporaryFileCleanup();
#ifdef _WIN32
    // Names are the system's ANSI text, in which a character's second byte may be a backslash.
    sp::UseSystemLeadBytes();
#endif
    CLI::App app("setuppack - archives and setup programs", "setuppack");
    app.require_subcommand(1);
    sp::RegisterCodecCommands(app);
    sp::RegisterArchiveCommands(app);
    sp::RegisterBuildCommand(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? sp::kExitOk : sp::kExitUsage;
    } catch (const sp::CommandError& e) {
        std::fprintf(stderr, "setuppack: %s\n", e.what());
        return e.ExitCode();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "setuppack: %s\n", e.what());
        return sp::kExitError;
    }
    return StandardOutputFailed() ? sp::kExitError : sp::kExitOk;
}

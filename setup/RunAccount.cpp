/*
 * Writes the optional account of a run and lets the caller learn when it is incomplete.
 * OpenRunAccount turns a file that cannot be created into a command-line error; after that a
 * failed write only sets lost_, which AccountExitCode reads at the end to settle the exit code. A
 * null account means that none is kept, and the functions that take one accept null.
 */
#include "setup/RunAccount.h"

#include "base/PlatformErrors.h"
#include "setup/SetupCommandLine.h"

namespace sp {

RunAccount::RunAccount(FileSystem& fileSystem, const std::string& path) {
    try {
        file_ = fileSystem.Open(path, FileOpenMode::CreateExclusive);
    } catch (const Exception& error) {
        throw EInOutError("Cannot create the log file " + path + ": " + error.Message());
    }
}

RunAccount::~RunAccount() = default;

void RunAccount::Line(const std::string& text) {
    // Once a write has failed file_ is null, so later lines stop here and the text breaks off at
    // one place instead of having gaps.
    if (!file_) {
        lost_ = true;
        return;
    }
    const std::string line = text + "\r\n";
    try {
        file_->WriteBuffer(line.data(), static_cast<int32_t>(line.size()));
        file_->Flush();
    } catch (const Exception&) {
        file_.reset();
        lost_ = true;
    }
}

std::unique_ptr<RunAccount> OpenRunAccount(FileSystem& fileSystem, SetupCommandLine& line) {
    if (line.logPath.empty()) return nullptr;
    try {
        return std::make_unique<RunAccount>(fileSystem, line.logPath);
    } catch (const Exception& error) {
        // An earlier fault in the command line stays the one reported.
        if (line.error.empty()) line.error = error.Message();
        return nullptr;
    }
}

void AccountRunStart(RunAccount* account, const std::string& what, const std::string& destination, bool backup) {
    if (!account) return;
    account->Line(what);
    account->Line("Destination: " + destination);
    account->Line(backup ? "Backup of replaced files: yes" : "Backup of replaced files: no");
}

SetupExitCode AccountExitCode(RunAccount* account, SetupExitCode code) {
    if (!account) return code;
    const char* meaning = "";
    switch (code) {
        case SetupExitCode::Success: meaning = "installed"; break;
        case SetupExitCode::Cancelled: meaning = "cancelled"; break;
        case SetupExitCode::BadCommandLine: meaning = "bad command line, nothing was changed"; break;
        case SetupExitCode::DestinationNotMade: meaning = "the destination folder cannot be made"; break;
        case SetupExitCode::Failed: meaning = "the installation failed"; break;
        case SetupExitCode::FilesNotReplaced: meaning = "installed, but some files could not be replaced"; break;
    }
    account->Line("Exit code " + std::to_string(static_cast<int>(code)) + ": " + meaning);
    // "Installed" in either form sends the reader to an account that must then be whole: the files not
    // replaced are named nowhere else.
    const bool installed = code == SetupExitCode::Success || code == SetupExitCode::FilesNotReplaced;
    // Lost is asked after the last line is written, since that write can fail too: Success (0)
    // then becomes Failed (4), while Cancelled (1) stays 1.
    return account->Lost() && installed ? SetupExitCode::Failed : code;
}

}  // namespace sp

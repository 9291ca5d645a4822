#pragma once
// The plain-text account of a setup run that /LOG="file" asks for: one line per step, per file and per
// outcome, each line ending with CR LF and on disk as soon as it is written. Unlike the install log it is
// for the person or script that ran the setup; the uninstaller never reads it.
#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "setup/SetupCommandLine.h"

namespace sp {

class RunAccount {
public:
    // Creates the file anew; raises EInOutError naming it when it cannot be created.
    RunAccount(FileSystem& fileSystem, const std::string& path);
    ~RunAccount();
    RunAccount(const RunAccount&) = delete;
    RunAccount& operator=(const RunAccount&) = delete;

    // Writes one line. A line that cannot be written is dropped, and so is every later one: the account
    // must never stop a run, but it must not pass for whole either (Lost).
    void Line(const std::string& text);
    // Some line could not be written: the account stops short of what happened.
    bool Lost() const { return lost_; }

private:
    std::unique_ptr<FileStream> file_;
    bool lost_ = false;
};

// The account of a command line's /LOG, or nothing when it names none. When the file cannot be created
// and the command line is otherwise good, the command line is refused (its error says why): a run asked
// for its account must not go unrecorded.
std::unique_ptr<RunAccount> OpenRunAccount(FileSystem& fileSystem, SetupCommandLine& line);

// The account's first lines: what runs, into which folder, with or without backups (account may be null).
void AccountRunStart(RunAccount* account, const std::string& what, const std::string& destination, bool backup);
// The account's last line, the exit code with its meaning (account may be null). Returns the code the
// program ends with: Failed instead of Success or FilesNotReplaced when the account asked for could not
// be written whole.
SetupExitCode AccountExitCode(RunAccount* account, SetupExitCode code);

}  // namespace sp

#pragma once
// Files that exist only while a command writes them (an output under a temporary name, a file being
// expanded beside its target), removed when a signal ends the process: the handlers that
// InstallTemporaryFileCleanup sets remove every file registered at that moment and then end the process
// with the signal's own default action, so that its exit status still tells which signal it was.
//
// The registry is a fixed table that the handler reads without locks or allocation. A file is registered
// from the moment it is created until it is renamed into place or deleted; HeldSignals keeps the handlers
// out of the step between the two, so that no signal finds a file that exists and is not registered, or
// one that is registered under a name that already belongs to a finished file.
#include <string>

#ifndef _WIN32
#include <csignal>
#endif

namespace sp {

// Sets the handlers, once, at the start of the program (SIGHUP, SIGINT, SIGTERM, SIGPIPE and SIGXFSZ on
// POSIX; SIGINT and SIGTERM on Windows). A signal that is ignored when the program starts stays ignored.
void InstallTemporaryFileCleanup();

// Registers path (as the process names it, relative to the current directory or absolute). Raises
// Exception when the table is full or the path is too long for it.
void RegisterTemporaryFile(const std::string& path);
// Forgets path; nothing happens when it is not registered.
void ForgetTemporaryFile(const std::string& path);

// While one exists, the handled signals wait (on the calling thread) until it ends. On Windows, where a
// console interrupt runs its handler on a thread of its own, it holds nothing.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
#ifndef _WIN32
    sigset_t previous_;
#endif
};

}  // namespace sp

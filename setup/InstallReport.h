#pragma once
// What an installation run tells whoever drives it, and the one question it asks while it runs. The
// wizard shows it in the progress dialog and asks in a box; the unattended installation writes it to a
// plain-text account and answers from the command line.
#include <string>
#include <vector>

namespace sp {

class InstallReport {
public:
    // The run begins: the progress display comes up showing this status line.
    virtual void BeginProgress(const std::string& status) = 0;
    // A new status line ("Creating Registry Entries...").
    virtual void StatusLine(const std::string& status) = 0;
    // The file being expanded (its name without the folder); "" once the expansion is over.
    virtual void CurrentFile(const std::string& name) = 0;
    // The current file's progress, 0 to 100.
    virtual void Percent(int percent) = 0;
    // A point where the driver may handle what is pending (the user's Cancel); the run goes on after it.
    virtual void ProcessPendingEvents() = 0;
    // A line the run has written to the install log (tag and value).
    virtual void Logged(const std::string& tag, const std::string& value) = 0;
    // The shortcut question: false declines the shortcuts, true makes them.
    virtual bool ShortcutsWanted() = 0;
    // The registry entries and shortcuts are made; the progress display goes away.
    virtual void EndProgress() = 0;
    // Files that the expansion could not replace (in use, read-only), once, after the log is closed;
    // not called when there are none.
    virtual void FilesNotReplaced(const std::vector<std::string>& paths) = 0;
    // The error that ends the run; the run then raises it on to its caller.
    virtual void RunFailed(const std::string& message) = 0;

protected:
    ~InstallReport() = default;
};

}  // namespace sp

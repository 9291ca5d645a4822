#pragma once
// The installation run as the wizard shows it: the progress dialog (status line, file name, gauge), the
// user's events let through at the run's pending-event points, the shortcut question and the box naming
// the files that could not be replaced. The error that ends the run is left to the general error box of
// the action that started it.
#include "setup/InstallReport.h"

namespace sp {

class SetupProgram;

class CopyDialogReport : public InstallReport {
public:
    explicit CopyDialogReport(SetupProgram& program) : program_(program) {}

    void BeginProgress(const std::string& status) override;
    void StatusLine(const std::string& status) override;
    void CurrentFile(const std::string& name) override;
    void Percent(int percent) override;
    void ProcessPendingEvents() override;
    void Logged(const std::string&, const std::string&) override {}
    bool ShortcutsWanted() override;
    void EndProgress() override;
    void FilesNotReplaced(const std::vector<std::string>& paths) override;
    void RunFailed(const std::string&) override {}

private:
    SetupProgram& program_;
};

}  // namespace sp

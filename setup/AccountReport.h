#pragma once
// An installation report that writes what the run does into the run's account (/LOG) and passes every
// call on to the report of whoever drives the run (the progress dialog, or nothing when unattended).
#include "setup/InstallReport.h"
#include "setup/RunAccount.h"

namespace sp {

class AccountReport : public InstallReport {
public:
    // account may be null: then the calls are only passed on.
    AccountReport(InstallReport& driver, RunAccount* account) : driver_(driver), account_(account) {}

    void BeginProgress(const std::string& status) override;
    void StatusLine(const std::string& status) override;
    void CurrentFile(const std::string& name) override;
    void Percent(int percent) override { driver_.Percent(percent); }
    void ProcessPendingEvents() override { driver_.ProcessPendingEvents(); }
    void Logged(const std::string& tag, const std::string& value) override;
    bool ShortcutsWanted() override;
    void EndProgress() override { driver_.EndProgress(); }
    void FilesNotReplaced(const std::vector<std::string>& paths) override;
    void RunFailed(const std::string& message) override;

private:
    void Line(const std::string& text) {
        if (account_) account_->Line(text);
    }

    InstallReport& driver_;
    RunAccount* account_;
};

// The report of an unattended run: no display, no events, the shortcut answer given beforehand.
class QuietReport : public InstallReport {
public:
    explicit QuietReport(bool shortcuts) : shortcuts_(shortcuts) {}

    void BeginProgress(const std::string&) override {}
    void StatusLine(const std::string&) override {}
    void CurrentFile(const std::string&) override {}
    void Percent(int) override {}
    void ProcessPendingEvents() override {}
    void Logged(const std::string&, const std::string&) override {}
    bool ShortcutsWanted() override { return shortcuts_; }
    void EndProgress() override {}
    void FilesNotReplaced(const std::vector<std::string>&) override {}
    void RunFailed(const std::string&) override {}

private:
    bool shortcuts_;
};

}  // namespace sp

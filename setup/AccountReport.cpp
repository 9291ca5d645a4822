#include "setup/AccountReport.h"

namespace sp {

void AccountReport::BeginProgress(const std::string& status) {
    Line(status);
    driver_.BeginProgress(status);
}

void AccountReport::StatusLine(const std::string& status) {
    Line(status);
    driver_.StatusLine(status);
}

void AccountReport::CurrentFile(const std::string& name) {
    if (!name.empty()) Line("Expanding " + name);
    driver_.CurrentFile(name);
}

void AccountReport::Logged(const std::string& tag, const std::string& value) {
    Line("Install log: " + tag + value);
    driver_.Logged(tag, value);
}

bool AccountReport::ShortcutsWanted() {
    const bool wanted = driver_.ShortcutsWanted();
    Line(wanted ? "Shortcuts: yes" : "Shortcuts: no");
    return wanted;
}

void AccountReport::FilesNotReplaced(const std::vector<std::string>& paths) {
    for (const auto& path : paths) Line("Not replaced (in use or read-only): " + path);
    driver_.FilesNotReplaced(paths);
}

void AccountReport::RunFailed(const std::string& message) {
    Line("Failed: " + message);
    driver_.RunFailed(message);
}

}  // namespace sp

#pragma once
// The texts the uninstaller shows.
#include <string>

#include "uninstall/UninstallRun.h"

namespace sp {

inline constexpr const char* kUninstallCaption = "Norvane Uninstall";

std::string NoLogGivenText();
std::string LogNotFullPathText(const std::string& logPath);
std::string LogMissingText(const std::string& logPath);
std::string LogUnreadableText(const std::string& logPath, const std::string& reason);
std::string NotAnInstallLogText(const std::string& logPath);
std::string ConfirmRemovalText(const std::string& appName);
// The final message: what was removed, what could not be, and what was left on purpose.
std::string SummaryText(const std::string& appName, const UninstallOutcome& outcome);

}  // namespace sp

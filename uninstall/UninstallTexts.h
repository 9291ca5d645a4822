#pragma once
// The texts the uninstaller shows.
#include <string>

#include "uninstall/UninstallRun.h"

namespace sp {

inline constexpr const char* kUninstallCaption = "Norvane Uninstall";

std::string NoLogGivenText();
std::string LogNotFullPathText(const std::string& logPath);
std::string LogOnNetworkText(const std::string& logPath);
std::string LogMissingText(const std::string& logPath);
std::string LogUnreadableText(const std::string& logPath, const std::string& reason);
std::string NotAnInstallLogText(const std::string& logPath);
// The log lies in a folder the uninstaller will not act on; place says which ("the Windows folder").
std::string LogFolderRefusedText(const std::string& logPath, const std::string& place);
std::string ConfirmRemovalText(const std::string& appName);
// The final message: what was removed, what could not be, what was left on purpose and why. directory is
// the installation's folder.
std::string SummaryText(const std::string& appName, const std::string& directory, const UninstallOutcome& outcome);

}  // namespace sp

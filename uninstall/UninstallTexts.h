#pragma once
// The texts the uninstaller shows.
#include <string>
#include <vector>

#include "uninstall/UninstallRun.h"

namespace sp {

// The caption when there is no install log to name the product: before one is read, or when it cannot be.
inline constexpr const char* kUninstallCaption = "Norvane Uninstall";

// "<AppName> Uninstall": the caption of every box once the log has named the product.
std::string UninstallCaption(const std::string& appName);
// The box shown when the uninstaller stops on an unexpected error.
std::string StoppedText(const std::string& caption, const std::string& reason);

std::string NoLogGivenText();
std::string LogNotFullPathText(const std::string& logPath);
std::string LogOnNetworkText(const std::string& logPath);
std::string LogMissingText(const std::string& logPath);
std::string LogUnreadableText(const std::string& logPath, const std::string& reason);
std::string NotAnInstallLogText(const std::string& logPath);
// The folder that holds the log (directory) could not be opened to fix where it is.
std::string LogFolderUnresolvedText(const std::string& directory);
// The log lies in a folder the uninstaller will not act on; place says which ("the Windows folder").
std::string LogFolderRefusedText(const std::string& logPath, const std::string& place);
// The question; otherProducts are the names of other products' uninstall entries that name this log,
// unreadableProducts those of entries that cannot be opened.
std::string ConfirmRemovalText(const std::string& appName, const std::vector<std::string>& otherProducts = {},
                               const std::vector<std::string>& unreadableProducts = {});
// The final message: what was removed, what could not be, what was left on purpose and why. directory is
// the installation's folder.
std::string SummaryText(const std::string& appName, const std::string& directory, const UninstallOutcome& outcome);

}  // namespace sp

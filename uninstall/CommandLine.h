#pragma once
// The uninstaller's command line: its program path, then "/S" for an unattended run, then the install
// log's path as the whole rest.
#include <string>

namespace sp {

// The install log's path from a full command line. The program path may be quoted
// ("C:\WINDOWS\unnorv.exe" C:\Program Files\Norvane\install.log) or not. An unquoted one ends at its
// first blank, except a folder path whose first word does not end in ".exe": that one goes on to the
// first ".exe" followed by a blank, so that a Windows directory with blanks in it works unquoted. The
// rest, with the blanks around it dropped, is the log path; it may contain blanks and may be quoted.
std::string LogPathFromCommandLine(const std::string& commandLine);

struct UninstallCommand {
    bool quiet = false;   // "/S" (any letter case) before the log path: no question, no box
    std::string logPath;  // as LogPathFromCommandLine reads it, after the switch
};

// The switch and the log path: "<program> /S C:\Program Files\Norvane\install.log". A log path of its
// own never starts with "/S " (it is a full path on a drive), so the switch cannot be mistaken for one.
UninstallCommand ParseUninstallCommandLine(const std::string& commandLine);

}  // namespace sp

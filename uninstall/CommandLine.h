#pragma once
// The uninstaller's command line: its program path, then the install log's path as the whole rest.
#include <string>

namespace sp {

// The install log's path from a full command line. The program path may be quoted
// ("C:\WINDOWS\unnorv.exe" C:\Program Files\Norvane\install.log) or not. An unquoted one ends at its
// first blank, except a folder path whose first word does not end in ".exe": that one goes on to the
// first ".exe" followed by a blank, so that a Windows directory with blanks in it works unquoted. The
// rest, with the blanks around it dropped, is the log path; it may contain blanks and may be quoted.
std::string LogPathFromCommandLine(const std::string& commandLine);

}  // namespace sp

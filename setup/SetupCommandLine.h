#pragma once
// The setup's command line (the arguments after the program's path). Without arguments the setup runs
// its wizard. Switches begin with '/' and compare without regard to case:
//   /S, /VERYSILENT  install without any window, box or question
//   /D=FOLDER        the destination; the last argument, everything after "/D=" to the end of the line,
//                    not quoted even when it holds blanks
//   /DIR="FOLDER"    the destination, quoted when it holds blanks
//   /NOBACKUP        unattended: no backup of the files the installation replaces
//   /NOICONS         unattended: no shortcuts
//   /LOG="FILE"      a plain-text account of the run, written to FILE
//   /?               the switches and the exit codes
// An argument is split at blanks outside double quotes; the quotes themselves are dropped.
#include <string>

namespace sp {

// The setup's exit codes, for unattended and interactive runs alike.
enum class SetupExitCode : int {
    Success = 0,           // installed (or /? answered)
    Cancelled = 1,           // the user cancelled (interactive runs)
    BadCommandLine = 2,      // unknown switch, switch without its value, destination not a full path
    DestinationNotMade = 3,  // the destination folder cannot be made
    Failed = 4,              // the installation failed part-way (or the setup's settings cannot be read)
    FilesNotReplaced = 5,    // installed, but some files could not be replaced (in use, read-only)
};

struct SetupCommandLine {
    bool silent = false;      // /S or /VERYSILENT
    bool help = false;        // /?
    bool noBackup = false;    // /NOBACKUP
    bool noIcons = false;     // /NOICONS
    std::string destination;  // from /D= or /DIR=, without a trailing backslash; "" for the product's own
    std::string logPath;      // /LOG=; "" for none
    std::string error;        // why the command line is refused; "" when it is good
};

// Reads the arguments. A refused command line keeps what was read before the fault (the /LOG path and
// /S in particular, so that the fault can be reported the way the caller asked for) and names the fault
// in `error`. A destination is held to DestinationFault: a full path on a drive (C:\Folder) of plain
// folder names, neither a drive's root nor the Windows folder (windowsDirectory); '/' is read as '\'.
SetupCommandLine ParseSetupCommandLine(const std::string& arguments, const std::string& windowsDirectory);

// The switches and the exit codes, as /? lists them.
std::string SetupUsageText();

}  // namespace sp

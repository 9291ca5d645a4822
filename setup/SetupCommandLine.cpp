/*
 * Splits the argument text into switches and fills a SetupCommandLine from them.
 * ParseSetupCommandLine walks the text with one position, at: NextArgument cuts out an argument
 * and moves the position past it, and Take stores its value or returns a reason for refusing it.
 * An unquoted /D= bypasses both and swallows the rest of the line. The first fault is kept while
 * reading goes on, and the destination is checked last, once no other fault stands.
 */
#include "setup/SetupCommandLine.h"

#include "platform/FileSystem.h"
#include "setup/SetupPaths.h"

namespace sp {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimEnd(std::string text) {
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    return text;
}

// The argument that starts at `at`: up to the first blank outside double quotes, the quotes dropped.
// `closed` turns false when a quote is left open.
std::string NextArgument(const std::string& line, size_t& at, bool& closed) {
    // Quotes may open in the middle of an argument: /DIR="C:\My Apps" /S yields /DIR=C:\My Apps
    // and leaves at on the blank before /S. An unclosed quote runs to the end of the text.
    std::string argument;
    bool quoted = false;
    for (; at < line.size() && (quoted || !IsBlank(line[at])); ++at) {
        if (line[at] == '"')
            quoted = !quoted;
        else
            argument += line[at];
    }
    closed = !quoted;
    return argument;
}

enum class Switch { Silent, Help, NoBackup, NoIcons, Dir, Log, Unknown };

Switch SwitchNamed(const std::string& name) {
    const std::string upper = AsciiUpper(name);
    if (upper == "/S" || upper == "/VERYSILENT") return Switch::Silent;
    if (upper == "/?") return Switch::Help;
    if (upper == "/NOBACKUP") return Switch::NoBackup;
    if (upper == "/NOICONS") return Switch::NoIcons;
    if (upper == "/DIR" || upper == "/D") return Switch::Dir;  // "/D=..." in quotes: one argument
    if (upper == "/LOG") return Switch::Log;
    return Switch::Unknown;
}

// Takes one argument into the command line; returns why it is refused, "" when it is taken.
std::string Take(SetupCommandLine& line, const std::string& argument) {
    if (argument.empty() || argument[0] != '/') return "\"" + argument + "\" is not a switch";
    // Split at the first '=' only, so /LOG=C:\a=b.txt keeps C:\a=b.txt as its value. Without '=',
    // substr takes the whole argument as the name.
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? argument.substr(equals + 1) : "";
    const Switch which = SwitchNamed(name);
    const bool takesValue = which == Switch::Dir || which == Switch::Log;
    if (which == Switch::Unknown) return "unknown switch " + name;
    if (takesValue && value.empty()) return name + " needs a value: " + name + "=\"...\"";
    // hasValue, not the value's text, decides here: /S= is refused although nothing follows the
    // '='.
    if (!takesValue && hasValue) return name + " takes no value";
    switch (which) {
        case Switch::Silent: line.silent = true; break;
        case Switch::Help: line.help = true; break;
        case Switch::NoBackup: line.noBackup = true; break;
        case Switch::NoIcons: line.noIcons = true; break;
        case Switch::Log: line.logPath = value; break;
        case Switch::Dir: line.destination = value; break;
        case Switch::Unknown: break;
    }
    return "";
}

// Asked at the start of an argument as it stands, before quotes are dropped: "/D=C:\My Apps" in
// quotes begins with a quote, so it goes through NextArgument and Take instead. /DIR= does not
// match either, its first three characters being /DI.
bool StartsWithNsisDestination(const std::string& line, size_t at) {
    return line.size() >= at + 3 && AsciiUpper(line.substr(at, 3)) == "/D=";
}

}  // namespace

SetupCommandLine ParseSetupCommandLine(const std::string& arguments, const std::string& windowsDirectory) {
    SetupCommandLine line;
    std::string fault;  // the first one; the arguments after it are still read for /S and /LOG
    bool destinationGiven = false;
    size_t at = 0;
    while (true) {
        while (at < arguments.size() && IsBlank(arguments[at])) ++at;
        if (at == arguments.size()) break;
        if (StartsWithNsisDestination(arguments, at)) {
            // Everything to the end of the line, blanks included; a pair of quotes around it is dropped.
            line.destination = TrimEnd(arguments.substr(at + 3));
            // The size check keeps a lone quote mark, which is both front and back, from being
            // taken for a pair.
            if (line.destination.size() >= 2 && line.destination.front() == '"' && line.destination.back() == '"')
                line.destination = line.destination.substr(1, line.destination.size() - 2);
            if (line.destination.empty() && fault.empty()) fault = "/D= needs a folder: /D=C:\\Folder";
            destinationGiven = true;
            break;
        }
        bool closed = true;
        const std::string argument = NextArgument(arguments, at, closed);
        // An argument with an open quote is not passed to Take, so it sets nothing.
        const std::string refused = closed ? Take(line, argument) : "a quote is not closed in " + argument;
        if (fault.empty()) fault = refused;
        const Switch which = SwitchNamed(argument.substr(0, argument.find('=')));
        if (refused.empty() && which == Switch::Dir) destinationGiven = true;
    }
    // Checked only when a destination was given: an empty one otherwise stands for the product's
    // own folder.
    if (fault.empty() && destinationGiven) fault = DestinationFault(line.destination, windowsDirectory);
    line.error = fault;
    return line;
}

// The codes here are plain text, so a change to SetupExitCode has to be made here too.
std::string SetupUsageText() {
    return "Setup [/S] [/NOBACKUP] [/NOICONS] [/LOG=\"file\"] [/DIR=\"folder\" | /D=folder]\r\n"
           "\r\n"
           "/S, /VERYSILENT\tInstall without any window or question.\r\n"
           "/D=folder\tThe destination folder: the last argument, not quoted even with blanks.\r\n"
           "/DIR=\"folder\"\tThe destination folder, in quotes when it holds blanks.\r\n"
           "/NOBACKUP\tWith /S: do not back up the files the installation replaces.\r\n"
           "/NOICONS\tWith /S: make no shortcuts.\r\n"
           "/LOG=\"file\"\tWrite an account of the run to the file.\r\n"
           "/?\tThis list.\r\n"
           "\r\n"
           "Exit codes:\r\n"
           "0\tinstalled\r\n"
           "1\tcancelled by the user\r\n"
           "2\tbad command line (nothing was changed)\r\n"
           "3\tthe destination folder cannot be made\r\n"
           "4\tthe installation failed part-way (the /LOG file says where)\r\n"
           "5\tinstalled, but some files could not be replaced (in use or read-only)\r\n";
}

}  // namespace sp

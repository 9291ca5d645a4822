/*
 * Splits a full command line into the "/S" switch and the log path. LogPathFromCommandLine steps
 * over the program path with ProgramEnd, trims the rest and takes off one pair of quotes;
 * ParseUninstallCommandLine starts from that result and looks for the switch at its head. Nothing
 * is reported as an error: without arguments the path is simply empty.
 */
#include "uninstall/CommandLine.h"

#include "platform/FileSystem.h"

namespace sp {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Index just past the program path that starts at `begin`.
size_t ProgramEnd(const std::string& line, size_t begin) {
    if (begin < line.size() && line[begin] == '"') {
        const size_t close = line.find('"', begin + 1);
        // Without a closing quote the whole line counts as the program, which leaves no log path.
        return close == std::string::npos ? line.size() : close + 1;
    }
    size_t firstBlank = begin;
    while (firstBlank < line.size() && !IsBlank(line[firstBlank])) ++firstBlank;
    const std::string upper = AsciiUpper(line);
    const std::string firstToken = upper.substr(begin, firstBlank - begin);
    const bool endsInExe = firstToken.size() >= 4 && firstToken.compare(firstToken.size() - 4, 4, ".EXE") == 0;
    // Only a path (one with a folder in it) may go on past a blank to its ".exe".
    if (endsInExe || firstToken.find_first_of("\\:") == std::string::npos) return firstBlank;
    for (size_t at = upper.find(".EXE", begin); at != std::string::npos; at = upper.find(".EXE", at + 1)) {
        const size_t end = at + 4;
        if (end == line.size() || IsBlank(line[end])) return end;
    }
    return firstBlank;
}

}  // namespace

std::string LogPathFromCommandLine(const std::string& commandLine) {
    size_t begin = 0;
    while (begin < commandLine.size() && IsBlank(commandLine[begin])) ++begin;
    begin = ProgramEnd(commandLine, begin);
    while (begin < commandLine.size() && IsBlank(commandLine[begin])) ++begin;
    size_t end = commandLine.size();
    while (end > begin && IsBlank(commandLine[end - 1])) --end;
    std::string rest = commandLine.substr(begin, end - begin);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return rest;
}

UninstallCommand ParseUninstallCommandLine(const std::string& commandLine) {
    UninstallCommand command;
    command.logPath = LogPathFromCommandLine(commandLine);
    const std::string& rest = command.logPath;
    // The switch must stand alone: "/Setup" is not taken for it.
    const bool quiet = rest.size() >= 2 && rest[0] == '/' && (rest[1] == 'S' || rest[1] == 's') &&
                       (rest.size() == 2 || IsBlank(rest[2]));
    if (!quiet) return command;
    command.quiet = true;
    size_t begin = 2;
    while (begin < rest.size() && IsBlank(rest[begin])) ++begin;
    std::string path = rest.substr(begin);
    // Quotes around the path alone are still here, since the text before began with "/S" and not
    // with a quote.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    command.logPath = path;
    return command;
}

}  // namespace sp

/*
 * Turns an install log's text into lists of what was installed. ReadTextFile fetches the text,
 * ParseInstallLog cuts it into lines and hands each to AddLine, and LooksLikeInstallLog judges the
 * result. Parsing rejects nothing, so that last check is what tells a log from another file.
 */
#include "uninstall/InstallLogReader.h"

#include <algorithm>
#include <cstring>

#include "base/PlatformErrors.h"

namespace sp {
namespace {

bool TakeTag(const std::string& line, const char* tag, std::string& value) {
    const size_t length = std::strlen(tag);
    if (line.compare(0, length, tag) != 0) return false;
    value = line.substr(length);
    return true;
}

void AddLine(LoggedInstallation& log, const std::string& line, bool first) {
    std::string value;
    if (TakeTag(line, kLogInstallStarted, value)) {
        // Counts only on the first line; a later start line changes nothing and is not listed as
        // unknown.
        log.started = log.started || first;
    } else if (TakeTag(line, kLogAppName, value)) {
        // The first name that is not empty stays.
        if (log.appName.empty()) log.appName = value;
    } else if (TakeTag(line, kLogCopy, value)) {
        log.copied.push_back(value);
    } else if (TakeTag(line, kLogRegKey, value)) {
        log.registryKeys.push_back(value);
    } else if (TakeTag(line, kLogCreateFile, value)) {
        log.createdFiles.push_back(value);
    } else if (TakeTag(line, kLogInstallCompleted, value)) {
        log.completed = true;
    } else if (!line.empty()) {
        log.unknownLines.push_back(line);
    }
}

}  // namespace

LoggedInstallation ParseInstallLog(const std::string& text) {
    LoggedInstallation log;
    size_t begin = 0;
    bool first = true;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        AddLine(log, line, first);
        first = false;
        // Steps past the line feed. At the end of the text this exceeds its size and ends the
        // loop, so a closing line feed adds no empty line.
        begin = end + 1;
    }
    return log;
}

bool LooksLikeInstallLog(const LoggedInstallation& log) { return log.started && !log.appName.empty(); }

std::string ReadTextFile(FileSystem& fileSystem, const std::string& path, size_t maxBytes) {
    const auto stream = fileSystem.Open(path, FileOpenMode::Read);
    std::string text;
    char buffer[4096];
    while (text.size() <= maxBytes) {
        // Leaves room for one byte over the limit: with maxBytes 5000, a full read of 4096 is
        // followed by one of at most 905, and 5001 bytes end the loop.
        const size_t wanted = std::min(sizeof buffer, maxBytes + 1 - text.size());
        const int32_t got = stream->Read(buffer, static_cast<int32_t>(wanted));
        if (got < 0) throw EInOutError("Cannot read file " + path);
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

}  // namespace sp

#include "apps/setuppack/IniLines.h"

#include "base/TrimBlanks.h"
#include "platform/FileSystem.h"

namespace sp {

IniLines::IniLines(std::string fileName, const std::string& text) : fileName_(std::move(fileName)) {
    size_t start = 0, number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without LF ends with the text; start then passes the size and the loop
        // stops.
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = TrimBlanks(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // A lone "[" fails here too, so at least two characters are left and size() - 2 cannot
            // wrap.
            if (line.back() != ']') Fail(number, "a section name must end with ']'");
            sections_.push_back({number, TrimBlanks(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        // The first '=' splits, so "a=b=c" gives key "a" and value "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string::npos) Fail(number, "expected key=value");
        if (sections_.empty()) Fail(number, "key=value before the first [section]");
        sections_.back().entries.push_back({number, TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))});
    }
}

const IniEntry* IniSection::Find(const std::string& key) const {
    for (const auto& entry : entries)
        if (SameTextAscii(entry.key, key)) return &entry;
    return nullptr;
}

const IniSection* IniLines::Find(const std::string& name) const {
    for (const auto& section : sections_)
        if (SameTextAscii(section.name, name)) return &section;
    return nullptr;
}

void IniLines::Fail(size_t line, const std::string& what) const {
    throw EIniLine(fileName_ + ":" + std::to_string(line) + ": " + what);
}

void IniLines::Fail(const std::string& what) const { throw EIniLine(fileName_ + ": " + what); }

}  // namespace sp

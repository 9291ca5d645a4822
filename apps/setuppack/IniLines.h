#pragma once
// A plain INI file read into its lines, each with its line number, for checks that name the line.
// Lines end with CR LF or LF; blank lines and lines starting with ';' or '#' are comments; names and
// values lose the blanks and tabs around them. Meaning (which sections and keys exist) is the caller's.
#include <cstddef>
#include <string>
#include <vector>

#include "base/Exception.h"

namespace sp {

// A failure that names the file and line it comes from: "FILE:LINE: what" (or "FILE: what").
SP_MESSAGE_EXCEPTION(EIniLine);

struct IniEntry {
    size_t line = 0;
    std::string key;
    std::string value;
};

struct IniSection {
    size_t line = 0;    // of the "[name]" header
    std::string name;   // as written, without brackets
    std::vector<IniEntry> entries;

    // The first entry of this key (any case of a to z), or nullptr.
    const IniEntry* Find(const std::string& key) const;
};

class IniLines {
public:
    // Reads the text of file `fileName` (the name is only used in messages). Raises EIniLine for a line
    // before the first section or a line that is neither a section header nor key=value.
    IniLines(std::string fileName, const std::string& text);

    const std::string& FileName() const { return fileName_; }
    const std::vector<IniSection>& Sections() const { return sections_; }
    // The first section of this name (any case of a to z), or nullptr.
    const IniSection* Find(const std::string& name) const;

    [[noreturn]] void Fail(size_t line, const std::string& what) const;
    [[noreturn]] void Fail(const std::string& what) const;

private:
    std::string fileName_;
    std::vector<IniSection> sections_;
};

}  // namespace sp

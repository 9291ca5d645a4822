#include "archive/EntryNames.h"

#include "archive/ArchiveErrors.h"

namespace sp {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A name made of dots and spaces only, with at least two dots, names the parent once the system has
// dropped its trailing dots and spaces.
bool IsParentReference(const std::string& component) {
    int dots = 0;
    for (char c : component) {
        if (c == '.')
            ++dots;
        else if (c != ' ')
            return false;
    }
    return dots >= 2;
}

}  // namespace

bool EntryNameIsRooted(const std::string& name) { return !name.empty() && name[0] == '\\'; }

bool EntryNameClimbsOut(const std::string& name) {
    if (name.find(':') != std::string::npos) return true;
    if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        if (IsParentReference(name.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

std::string PrintableEntryName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

}  // namespace sp

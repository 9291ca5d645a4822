#pragma once
// Windows path rules for the simulated drives: drive letters, backslashes (a forward slash counts as
// one), "." and ".." resolved the way the system's full-path function does, trailing dots and spaces of
// a name dropped, characters that no file name may hold refused, and MAX_PATH.
#include <optional>
#include <string>
#include <vector>

namespace sp {

inline constexpr size_t kSimMaxPath = 259;  // MAX_PATH less its terminator

struct SimPath {
    char drive = 'C';                     // upper case
    std::vector<std::string> components;  // names below the drive's root, as spelled by the caller

    bool IsRoot() const { return components.empty(); }
    SimPath Parent() const;
    const std::string& Name() const { return components.back(); }
    // "C:\A\B" (the root is "C:\").
    std::string Text() const;
};

// Resolves path against the current drive and directory (currentDirectory is a full path such as
// "C:\" or "C:\WORK"). Nothing for an empty path, a UNC name, a bad character or a path too long.
std::optional<SimPath> ParseSimPath(const std::string& path, const SimPath& currentDirectory);

}  // namespace sp

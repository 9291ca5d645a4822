#pragma once
// Rules for the names of archive entries, which may hold relative paths with backslashes.
#include <string>

namespace sp {

// True when name would climb out of the directory it is expanded under: a ".." component (the system
// also reads "..." or ".. " as one, since it drops trailing dots and spaces), a drive letter or a colon,
// or a UNC name ("\\server\share"). A forward slash separates names as a backslash does.
bool EntryNameClimbsOut(const std::string& name);

// True when name begins with a backslash: it is a path of its own on the current drive rather than a name
// under the target directory. The format roots no other name; one that begins with "/" goes below the
// target like any other.
bool EntryNameIsRooted(const std::string& name);

}  // namespace sp

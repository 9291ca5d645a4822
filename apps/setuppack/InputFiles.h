#pragma once
// The files that `create` puts into an archive, with their entry names.
#include <string>
#include <vector>

namespace sp {

struct InputFile {
    std::string path;       // where the file is
    std::string entryName;  // its name in the archive: relative, with backslashes
};

// A file argument adds that file under its own name; a directory adds every file below it (sorted by
// name) under its path relative to the directory. The file at `exclude` (the archive being written) is
// left out. Raises Exception for a missing argument, a name the archive cannot hold, or two entries whose
// names differ only in the case of a to z.
std::vector<InputFile> GatherInputFiles(const std::vector<std::string>& arguments, const std::string& exclude);

}  // namespace sp

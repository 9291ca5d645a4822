#pragma once
// The files that `create` puts into an archive, with their entry names.
#include <string>
#include <vector>

#include "apps/setuppack/CodePages.h"

namespace sp {

struct InputFile {
    std::string path;       // where the file is, as the tool's file functions take it
    std::string entryName;  // its name in the archive: relative, with backslashes, in the archive's code page
    std::string shownName;  // the same name as UTF-8, for the tool's messages
};

// A file argument adds that file under its own name; a directory adds every file below it (sorted by name)
// under its path relative to the directory, a link to a file as that file. The file at `exclude` (the archive
// being written) is left out of a directory and refused as an argument of its own. Names are converted from
// UTF-8 to `codePage`. Raises Exception for a missing argument, the file being written, anything else below a
// directory (a link to a folder, which is not followed, a link to nothing, a pipe, a socket, a device), a name
// the archive cannot hold (one that leaves its folder, that is not UTF-8, or that holds a character the code
// page has not), a name that Windows cannot hold as it stands (a device name, a character no file name may
// hold, a trailing dot or blank), or two entries whose names differ only in case.
std::vector<InputFile> GatherInputFiles(const std::vector<std::string>& arguments, const std::string& exclude,
                                        const CodePage& codePage);

}  // namespace sp

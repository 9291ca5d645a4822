/*
 * Turns command-line arguments into a list of files and their archive names. GatherInputFiles
 * takes the arguments in order, walking directories through AddDirectory, and only then checks the
 * names of the whole list, so that clashes between different arguments are found too.
 */
#include "apps/setuppack/InputFiles.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "archive/EntryNames.h"
#include "base/Exception.h"
#include "platform/FileSystem.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// Joins the path's parts with backslashes, so docs/a.txt becomes docs\a.txt. A backslash inside a
// part would then read as a separator, which is why it is refused.
std::string EntryNameOf(const fs::path& relative) {
    std::string name;
    for (const auto& part : relative) {
        const std::string text = part.string();
        if (text.find('\\') != std::string::npos || text.find(':') != std::string::npos)
            throw Exception("\"" + relative.string() + "\" holds a character that archive names cannot (\\ or :)");
        if (!name.empty()) name += '\\';
        name += text;
    }
    return name;
}

// Compares the files, not the spelling of their paths. If exclude does not exist yet, the error is
// swallowed and nothing is excluded.
bool IsExcluded(const fs::path& path, const std::string& exclude) {
    std::error_code error;
    return !exclude.empty() && fs::equivalent(path, exclude, error);
}

void AddDirectory(const fs::path& directory, const std::string& exclude, std::vector<InputFile>& out) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        if (entry.is_regular_file() && !IsExcluded(entry.path(), exclude)) found.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes the same tree give the same list.
    std::sort(found.begin(), found.end());
    for (const auto& path : found) out.push_back({path.string(), EntryNameOf(path.lexically_relative(directory))});
}

}  // namespace

std::vector<InputFile> GatherInputFiles(const std::vector<std::string>& arguments, const std::string& exclude) {
    std::vector<InputFile> files;
    for (const auto& argument : arguments) {
        const fs::path path(argument);
        std::error_code error;
        // With the error code a missing path does not throw here but falls through to the message
        // below.
        if (fs::is_directory(path, error)) {
            AddDirectory(path, exclude, files);
        } else if (fs::is_regular_file(path, error)) {
            if (!IsExcluded(path, exclude)) files.push_back({argument, EntryNameOf(path.filename())});
        } else {
            throw Exception("\"" + argument + "\" is not a file or directory");
        }
    }
    std::set<std::string> seen;
    for (const auto& file : files) {
        if (EntryNameClimbsOut(file.entryName)) throw Exception("\"" + file.entryName + "\" cannot be an entry name");
        // Readme.txt and README.TXT both become README.TXT, so the second is refused.
        if (!seen.insert(AsciiUpper(file.entryName)).second)
            throw Exception("two files would have the entry name \"" + file.entryName + "\"");
    }
    return files;
}

}  // namespace sp

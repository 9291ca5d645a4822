#include "apps/setuppack/InputFiles.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "apps/setuppack/ToolPaths.h"
#include "archive/EntryNames.h"
#include "base/Exception.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// The relative path as an entry name in UTF-8, with backslashes.
std::string EntryNameOf(const fs::path& relative) {
    std::string name;
    for (const auto& part : relative) {
        const std::string text = Utf8Of(part);
        if (text.find('\\') != std::string::npos || text.find(':') != std::string::npos)
            throw Exception("\"" + Utf8Of(relative) + "\" holds a character that archive names cannot (\\ or :)");
        if (!name.empty()) name += '\\';
        name += text;
    }
    return name;
}

InputFile Input(const fs::path& path, const fs::path& relative, const CodePage& codePage) {
    InputFile file{ToolPath(path), {}, EntryNameOf(relative)};
    try {
        file.entryName = codePage.FromUtf8(file.shownName);
    } catch (const ECodePageText& error) {
        throw Exception("file name \"" + file.shownName + "\": " + error.Message());
    }
    return file;
}

bool IsExcluded(const fs::path& path, const std::string& exclude) {
    std::error_code error;
    return !exclude.empty() && fs::equivalent(path, FsPath(exclude), error);
}

void AddDirectory(const fs::path& directory, const std::string& exclude, const CodePage& codePage,
                  std::vector<InputFile>& out) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        if (entry.is_regular_file() && !IsExcluded(entry.path(), exclude)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    for (const auto& path : found) out.push_back(Input(path, path.lexically_relative(directory), codePage));
}

}  // namespace

std::vector<InputFile> GatherInputFiles(const std::vector<std::string>& arguments, const std::string& exclude,
                                        const CodePage& codePage) {
    std::vector<InputFile> files;
    for (const auto& argument : arguments) {
        const fs::path path = FsPath(argument);
        std::error_code error;
        if (fs::is_directory(path, error)) {
            AddDirectory(path, exclude, codePage, files);
        } else if (fs::is_regular_file(path, error)) {
            if (!IsExcluded(path, exclude)) files.push_back(Input(path, path.filename(), codePage));
        } else {
            throw Exception("\"" + argument + "\" is not a file or directory");
        }
    }
    std::set<std::string> seen;
    for (const auto& file : files) {
        if (EntryNameClimbsOut(file.entryName)) throw Exception("\"" + file.shownName + "\" cannot be an entry name");
        if (!seen.insert(codePage.Upper(file.entryName)).second)
            throw Exception("two files would have the entry name \"" + file.shownName + "\"");
    }
    return files;
}

}  // namespace sp

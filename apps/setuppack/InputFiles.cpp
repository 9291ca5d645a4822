#include "apps/setuppack/InputFiles.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "apps/setuppack/ToolPaths.h"
#include "archive/EntryNames.h"
#include "base/Exception.h"
#include "format/WindowsNames.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// Why part cannot be a name on Windows, or "" when it can.
std::string WindowsNameProblem(const std::string& part) {
    switch (WindowsNameFaultOf(part)) {
        case WindowsNameFault::None: return "";
        case WindowsNameFault::Empty: return "one of its names is empty";
        case WindowsNameFault::Character:
            return "\"" + part + "\" holds a control character or one of < > : \" / \\ | ? *";
        case WindowsNameFault::TrailingDotOrBlank:
            return "\"" + part + "\" ends in a dot or a blank, which Windows drops";
        case WindowsNameFault::DeviceName: return "\"" + part + "\" is a device name";
    }
    return "";
}

// The relative path as an entry name in UTF-8, with backslashes. Every part is a name that Windows holds
// as it stands, so the setup creates each file under its own name and no two of them as one.
std::string EntryNameOf(const fs::path& relative) {
    std::string name;
    std::string problem;  // of the first part that has one
    for (const auto& part : relative) {
        const std::string text = Utf8Of(part);
        if (problem.empty()) problem = WindowsNameProblem(text);
        if (!name.empty()) name += '\\';
        name += text;
    }
    if (!problem.empty()) throw Exception("\"" + name + "\" cannot be a file name on Windows (" + problem + ")");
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
            // Left out of a folder, the output named on its own is a mistake: it would be replaced by an
            // archive without it.
            if (IsExcluded(path, exclude)) throw Exception("\"" + argument + "\" is the file being written");
            files.push_back(Input(path, path.filename(), codePage));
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

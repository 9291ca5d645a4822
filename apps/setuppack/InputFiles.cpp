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

// Whether path is the output. A symbolic link at the output's path is replaced by the new output, never
// written through, so the file it leads to is no output.
bool IsExcluded(const fs::path& path, const std::string& exclude) {
    if (exclude.empty()) return false;
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(FsPath(exclude), error))) return false;
    return fs::equivalent(path, FsPath(exclude), error);
}

std::string KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::fifo: return "a named pipe";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        default: return "neither a file nor a folder";
    }
}

Exception NotAFile(const fs::path& path, const std::string& what) {
    return Exception("\"" + ToolPath(path) + "\" " + what);
}

// Whether what a folder holds at entry is a file to add (a link to a file included); a folder is walked
// by the iterator. Anything else is refused rather than left out unseen: a link to a folder is not
// followed (it may lead above the folder or round in a loop), and a link to nothing, a pipe, a socket or
// a device has no bytes to pack.
bool IsFileToAdd(const fs::directory_entry& entry) {
    std::error_code error;
    const fs::file_status own = entry.symlink_status(error);
    if (error) throw NotAFile(entry.path(), "cannot be examined (" + error.message() + ")");
    if (fs::is_directory(own)) return false;
    if (fs::is_regular_file(own)) return true;
    if (!fs::is_symlink(own)) throw NotAFile(entry.path(), "is " + KindOf(own.type()) + ", not a file");
    const fs::file_status target = fs::status(entry.path(), error);
    if (fs::is_regular_file(target)) return true;
    if (target.type() == fs::file_type::not_found) throw NotAFile(entry.path(), "is a link to nothing");
    if (error) throw NotAFile(entry.path(), "is a link that cannot be followed (" + error.message() + ")");
    if (fs::is_directory(target)) throw NotAFile(entry.path(), "is a link to a folder, which is not followed");
    throw NotAFile(entry.path(), "is a link to " + KindOf(target.type()) + ", not a file");
}

void AddDirectory(const fs::path& directory, const std::string& exclude, const CodePage& codePage,
                  std::vector<InputFile>& out) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        if (IsFileToAdd(entry) && !IsExcluded(entry.path(), exclude)) found.push_back(entry.path());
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

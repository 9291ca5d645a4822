#include "apps/setuppack/ProductPathLengths.h"

#include "format/WindowsNames.h"
#include "platform/FileSystem.h"

namespace sp {
namespace {

// Windows' CreateDirectory takes a folder path only this long.
constexpr size_t kMaxFolderPathLength = 247;

}  // namespace

std::string UsualProgramFilesFolder(const std::string& arch) {
    return arch == "win64" ? "C:\\Program Files" : "C:\\Program Files (x86)";
}

std::vector<std::string> FilesPastThePathLimit(const Product& product, const std::string& arch) {
    // TargetPath is "%\Folder", "%" standing for the program-files folder; "%", "%\" and "" are that
    // folder itself. The setup drops the first character and the trailing backslashes.
    const std::string& target = product.settings.TargetPath;
    std::string destination = UsualProgramFilesFolder(arch) + (target.empty() ? "" : target.substr(1));
    DropTrailingBackslashes(destination, 3);
    destination += "\\";
    std::vector<std::string> lines;
    for (const auto& file : product.files) {
        if (AsciiUpper(file.entryName) == "UNNORV.EXE") continue;
        const std::string target = destination + file.entryName;
        const size_t folder = ExtractFilePath(target).size() - 1;
        if (target.size() <= kMaxPathLength && folder <= kMaxFolderPathLength) continue;
        lines.push_back("\"" + file.shownName + "\" would be a path of " + std::to_string(target.size()) +
                        " characters below " + destination.substr(0, destination.size() - 1) +
                        ", past the 259 Windows takes (247 for its folder): the setup cannot install it there");
    }
    return lines;
}

}  // namespace sp

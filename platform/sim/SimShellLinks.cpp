/*
 * Stands in for the shell when links are written: WriteShellLink settles the name to save under,
 * takes the status from a forced failure or from Save, and records the call whichever way it went.
 * Save turns file system exceptions into status codes, so a caller sees a failure as a returned
 * number.
 */
#include "platform/sim/SimShellLinks.h"

#include <memory>

#include "base/Exception.h"

namespace sp::sim {

std::string SimShellLinks::FileText(const TLinkData& data) {
    std::string text = "[ShellLink]\r\nTarget=" + data.FileName + "\r\n";
    const auto& options = data.Options;
    if (options.Contains(ldoUseDesc)) text += "Description=" + data.Description + "\r\n";
    if (options.Contains(ldoUseArgs)) text += "Arguments=" + data.Arguments + "\r\n";
    if (options.Contains(ldoUseIcon))
        text += "IconLocation=" + data.IconPath + "," + std::to_string(data.IconIndex) + "\r\n";
    if (options.Contains(ldoUseWorkDir)) text += "WorkingDirectory=" + data.WorkDir + "\r\n";
    if (options.Contains(ldoUseHotKey)) text += "HotKey=" + std::to_string(data.HotKey) + "\r\n";
    if (options.Contains(ldoUseShowCmd)) text += "ShowCmd=" + std::to_string(data.ShowCmd) + "\r\n";
    return text;
}

int32_t SimShellLinks::WriteShellLink(const std::string& linkPath, const TLinkData& data) {
    // A path of kMaxLinkPathUnits - 1 characters still fits; one character more leaves the saved
    // name empty, which Save answers with kStatusInvalidArg.
    RecordedLink link{linkPath, linkPath.size() < kMaxLinkPathUnits ? linkPath : std::string(), data, kStatusOk};
    link.status = failure_ ? *failure_ : Save(link.savedPath, data);
    links_.push_back(std::move(link));
    return links_.back().status;
}

int32_t SimShellLinks::Save(const std::string& savedPath, const TLinkData& data) {
    if (savedPath.empty()) return kStatusInvalidArg;
    std::unique_ptr<FileStream> file;
    try {
        file = fileSystem_.Open(savedPath, FileOpenMode::CreateExclusive);
    } catch (const Exception&) {
        // The exception is not asked for its cause, so the parent directory decides between a
        // missing path and a file that could not be replaced.
        return fileSystem_.DirectoryExists(ExtractFilePath(savedPath)) ? kStatusAccessDenied : kStatusPathNotFound;
    }
    try {
        const auto text = FileText(data);
        file->WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
    } catch (const Exception&) {
        return kStatusFail;  // the drive is full
    }
    return kStatusOk;
}

}  // namespace sp::sim

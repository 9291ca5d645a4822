#include "setup/InstallLog.h"

#include "base/PlatformErrors.h"

namespace sp {
namespace {

EInOutError WriteError(const std::string& path, const FileStream& file, const Exception& error) {
    return EInOutError("Cannot write to the install log " + path + ": " +
                       (file.OutOfSpace() ? "the disk is full" : error.Message()));
}

}  // namespace

InstallLog::InstallLog(FileSystem& fileSystem, const std::string& path) : path_(path) {
    try {
        // Created anew (truncated) first; then held open for writing in a way that lets others read it.
        fileSystem.Open(path, FileOpenMode::CreateExclusive).reset();
        // The creating stream has been released by the reset above before this second open.
        file_ = fileSystem.Open(path, FileOpenMode::Append);
    } catch (const Exception& error) {
        throw EInOutError("Cannot create the install log " + path + ": " + error.Message());
    }
}

InstallLog::~InstallLog() = default;

void InstallLog::WriteLine(const std::string& tag, const std::string& value) {
    if (!file_) throw EInOutError("The install log " + path_ + " is not open");
    const std::string line = tag + value + "\r\n";
    try {
        file_->WriteBuffer(line.data(), static_cast<int32_t>(line.size()));
        file_->Flush();
    } catch (const Exception& error) {
        throw WriteError(path_, *file_, error);
    }
}

void InstallLog::Close() {
    if (!file_) return;
    const std::unique_ptr<FileStream> file = std::move(file_);
    try {
        file->Sync();
    } catch (const Exception& error) {
        throw WriteError(path_, *file, error);
    }
}

}  // namespace sp

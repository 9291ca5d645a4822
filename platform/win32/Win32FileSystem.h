#pragma once
// The Windows file system through the Win32 API (the ANSI "A" functions).
#include "platform/FileSystem.h"

namespace sp {

class Win32FileSystem : public FileSystem {
public:
    std::unique_ptr<FileStream> Open(const std::string& path, FileOpenMode mode) override;
    std::optional<int32_t> GetAttributes(const std::string& path) override;
    bool SetAttributes(const std::string& path, int32_t attributes) override;
    bool CreateDirectory(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    bool MoveFile(const std::string& from, const std::string& to) override;
    bool MoveFileReplacing(const std::string& from, const std::string& to) override;
    std::optional<uint32_t> GetDosDateTime(const std::string& path) override;
    double DriveFreeSpace(int drive) override;
    char CurrentDrive() override;
    std::vector<std::string> Drives() override;
    std::vector<std::string> SubDirectories(const std::string& path) override;
    std::vector<std::string> Files(const std::string& path) override;
    std::string WindowsDirectory() override;
    std::string FolderFinalPath(const std::string& folder) override;
};

}  // namespace sp

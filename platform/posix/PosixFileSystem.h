#pragma once
// Real files on a POSIX system, for the command-line tool. Windows paths are mapped: every backslash
// becomes '/'; a drive letter has no meaning here and makes the operation fail. The read-only attribute
// is the absence of the owner's write bit (and a file without it is never opened for writing, even by
// root); last-write times are the files' modification times read and written as local time; free space
// comes from statvfs of the current directory. A file opened CreateNew is a temporary one: from its
// creation until it is moved or deleted here, a signal that ends the process removes it
// (platform/TemporaryFiles.h).
#include "platform/FileSystem.h"

namespace sp {

class PosixFileSystem : public FileSystem {
public:
    std::unique_ptr<FileStream> Open(const std::string& path, FileOpenMode mode) override;
    std::optional<int32_t> GetAttributes(const std::string& path) override;
    bool SetAttributes(const std::string& path, int32_t attributes) override;
    bool CreateDirectory(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    bool MoveFile(const std::string& from, const std::string& to) override;
    bool MoveFileReplacing(const std::string& from, const std::string& to) override;
    std::optional<uint32_t> GetDosDateTime(const std::string& path) override;
    // Drive 0 (the current directory's file system) only; other drives answer -1.0.
    double DriveFreeSpace(int drive) override;
    // POSIX has no drives: 'C' stands for the one tree.
    char CurrentDrive() override { return 'C'; }
    std::vector<std::string> Drives() override { return {"/"}; }
    std::vector<std::string> SubDirectories(const std::string& path) override;
    std::vector<std::string> Files(const std::string& path) override;
    // There is no Windows directory: "".
    std::string WindowsDirectory() override { return std::string(); }
};

// The POSIX path for a Windows path ("out\Docs\A.TXT" -> "out/Docs/A.TXT"); nothing for a path with a
// drive letter.
std::optional<std::string> PosixPathOf(const std::string& windowsPath);

// Packed DOS date and time of a time_t in local time (clamped to 1980-01-01 .. 2107-12-31), and back.
uint32_t DosDateTimeFromTime(int64_t seconds);
int64_t TimeFromDosDateTime(uint32_t dosDateTime);

}  // namespace sp

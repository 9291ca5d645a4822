#pragma once
// A FileSystem that passes every call on to another one unless its FaultPlan fails the call (see
// FaultPlan.h). The streams it opens are wrapped too, so that reads, writes, flushes and time settings
// through them are counted and can fail.
#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "platform/sim/FaultPlan.h"

namespace sp::sim {

// An open file whose calls go through a FaultPlan; owns the stream it wraps.
class FaultyFileStream : public FileStream {
public:
    FaultyFileStream(std::unique_ptr<FileStream> inner, FaultPlan& plan, std::string path);

    // A failed read raises EReadError; a failed write takes nothing (returns 0); a failed flush raises
    // EWriteError; a failed time setting answers false. Seeking is never counted.
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    bool SetDosDateTime(uint32_t dosDateTime) override;
    void Flush() override;  // a flush fault fails Flush and Sync alike
    void Sync() override;
    // Passed on without faults of its own: the simulated stream renames no open file, and the caller's
    // move by name, which a move fault fails, follows.
    std::optional<bool> TakePlaceOf(const std::string& target) override { return inner_->TakePlaceOf(target); }
    // The wrapped stream's answer: a failed write does not claim the drive is full.
    bool OutOfSpace() const override;

private:
    std::unique_ptr<FileStream> inner_;
    FaultPlan& plan_;
    std::string path_;
};

// Does not own the file system it wraps.
class FaultyFileSystem : public FileSystem {
public:
    FaultyFileSystem(FileSystem& inner, FaultPlan& plan) : inner_(inner), plan_(plan) {}

    // A failed open raises EInOutError (Read) or EFCreateError (CreateExclusive, Append).
    std::unique_ptr<FileStream> Open(const std::string& path, FileOpenMode mode) override;
    // A failed call answers false.
    bool SetAttributes(const std::string& path, int32_t attributes) override;
    bool CreateDirectory(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    bool MoveFile(const std::string& from, const std::string& to) override;
    bool MoveFileReplacing(const std::string& from, const std::string& to) override;

    // Queries: passed on, never counted.
    std::optional<int32_t> GetAttributes(const std::string& path) override;
    std::optional<uint32_t> GetDosDateTime(const std::string& path) override;
    double DriveFreeSpace(int drive) override;
    char CurrentDrive() override;
    std::vector<std::string> Drives() override;
    std::vector<std::string> SubDirectories(const std::string& path) override;
    std::vector<std::string> Files(const std::string& path) override;
    std::string WindowsDirectory() override;
    std::string FolderFinalPath(const std::string& folder) override { return inner_.FolderFinalPath(folder); }

private:
    FileSystem& inner_;
    FaultPlan& plan_;
};

}  // namespace sp::sim

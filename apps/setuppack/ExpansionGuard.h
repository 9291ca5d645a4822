#pragma once
// Stops an entry's expansion as damaged once its decoder has fetched every stored byte while more output
// is still owed than the bytes it may hold unconsumed can code (OutputStillCodable). Without it a decoder
// runs on, as the format lets it, to whatever expanded size the header claims: a 30-byte entry could
// fill a disk before its checksum fails. The check runs at each write of the byte layer's output buffer
// (every 8 KB), never per byte, and reads the archive stream's position to see what has been fetched.
#include <memory>
#include <string>

#include "archive/ArchiveFormat.h"
#include "platform/FileSystem.h"
#include "apps/setuppack/ToolFileSystem.h"

namespace sp {

class ExpansionGuard {
public:
    // The entry whose stored data begins at the archive stream's current position.
    void Begin(Stream& archive, const std::string& name, uint8_t method, int32_t storedSize, int32_t expandedSize);
    // Raises EDamagedArchive when `written` bytes are out, the stored data has all been fetched, and the
    // rest of the expanded size cannot come from what the decoder may still hold.
    void Check(int64_t written) const;

private:
    Stream* archive_ = nullptr;
    std::string name_;
    int64_t dataEnd_ = 0;
    int64_t expandedSize_ = 0;
    int64_t slack_ = 0;
};

// An output stream that counts what is written to it and has the guard check each write.
class GuardedFileStream : public FileStream {
public:
    GuardedFileStream(std::unique_ptr<FileStream> inner, const ExpansionGuard& guard)
        : inner_(std::move(inner)), guard_(guard) {}
    int32_t Read(void* buffer, int32_t count) override { return inner_->Read(buffer, count); }
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override { return inner_->Seek(offset, origin); }
    bool SetDosDateTime(uint32_t dosDateTime) override { return inner_->SetDosDateTime(dosDateTime); }
    void Flush() override { inner_->Flush(); }
    void Sync() override { inner_->Sync(); }
    std::optional<bool> TakePlaceOf(const std::string& target) override { return inner_->TakePlaceOf(target); }
    bool OutOfSpace() const override { return inner_->OutOfSpace(); }

private:
    std::unique_ptr<FileStream> inner_;
    const ExpansionGuard& guard_;
    int64_t written_ = 0;
};

// The tool's file system, whose files opened for writing are guarded.
class GuardedFileSystem : public NativeFileSystem {
public:
    explicit GuardedFileSystem(const ExpansionGuard& guard) : guard_(guard) {}
    std::unique_ptr<FileStream> Open(const std::string& path, FileOpenMode mode) override;

private:
    const ExpansionGuard& guard_;
};

}  // namespace sp

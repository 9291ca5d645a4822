#pragma once
// An open Win32 file handle as a FileStream.
#include <string>

#include "platform/FileSystem.h"
#include "platform/win32/Win32Api.h"

namespace sp {

class Win32FileStream : public FileStream {
public:
    // Takes ownership of handle, opened in mode. Append streams write every byte at the file's end; a
    // CreateNew one was made with kTemporaryFileMark, which SetDosDateTime takes away.
    Win32FileStream(HANDLE handle, std::string path, FileOpenMode mode);
    ~Win32FileStream() override;
    Win32FileStream(const Win32FileStream&) = delete;
    Win32FileStream& operator=(const Win32FileStream&) = delete;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    bool SetDosDateTime(uint32_t dosDateTime) override;
    void Flush() override;
    void Sync() override;
    bool OutOfSpace() const override { return outOfSpace_; }
    // Needs a stream opened with FileOpenMode::CreateNew, which asks for the right to rename.
    std::optional<bool> TakePlaceOf(const std::string& target) override;

private:
    void NoteFailure();  // keeps why the last write or flush failed

    HANDLE handle_;
    std::string path_;
    FileOpenMode mode_;
    bool outOfSpace_ = false;
};

}  // namespace sp

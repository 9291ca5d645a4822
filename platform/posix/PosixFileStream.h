#pragma once
// An open file descriptor as a FileStream.
#include <string>

#include "platform/FileSystem.h"

namespace sp {

class PosixFileStream : public FileStream {
public:
    // Takes ownership of fd. Append streams write every byte at the file's end.
    PosixFileStream(int fd, std::string path);
    ~PosixFileStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    bool SetDosDateTime(uint32_t dosDateTime) override;
    void Flush() override;
    void Sync() override;
    bool OutOfSpace() const override { return outOfSpace_; }

private:
    int fd_;
    std::string path_;
    bool outOfSpace_ = false;
};

}  // namespace sp

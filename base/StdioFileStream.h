#pragma once
// A stream over a C stdio file; portable to every target, used by the command-line tool.
#include <cstdio>
#include <string>

#include "base/Stream.h"

namespace sp {

class StdioFileStream : public Stream {
public:
    // Read: an existing file. CreateNew: a file made for writing that must not exist yet; a symbolic link
    // at path counts as existing and is never followed.
    enum class Mode { Read, CreateNew };
    // Opens path; raises EFCreateError when it cannot be opened or created.
    StdioFileStream(const std::string& path, Mode mode);
    // Wraps an already open file (stdin, stdout) without owning it.
    static StdioFileStream Borrow(std::FILE* file) { return StdioFileStream(file); }
    StdioFileStream(StdioFileStream&& other) noexcept : file_(other.file_), owned_(other.owned_) {
        other.file_ = nullptr;
    }
    ~StdioFileStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;

    // Flushes and closes an owned file; raises EWriteError when buffered data cannot be written.
    void Close();

private:
    explicit StdioFileStream(std::FILE* file) : file_(file), owned_(false) {}
    std::FILE* file_;
    bool owned_;
};

}  // namespace sp

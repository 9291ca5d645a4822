#pragma once
// A stream over a C stdio file; portable to every target, used by the command-line tool.
#include <cstdio>
#include <string>
#include <utility>

#include "base/Stream.h"

namespace sp {

class StdioFileStream : public Stream {
public:
    // Read: an existing file. CreateNew: a file made for writing that must not exist yet; a symbolic link
    // at path counts as existing and is never followed.
    enum class Mode { Read, CreateNew };
    // Opens path; raises EFCreateError when it cannot be opened or created. A write that fails names the
    // file as `shownPath` (the file it is to become, say), or as path when that is empty.
    StdioFileStream(const std::string& path, Mode mode, const std::string& shownPath = {});
    // Wraps an already open file (stdin, stdout) without owning it; `shownName` names it in messages.
    static StdioFileStream Borrow(std::FILE* file, std::string shownName) {
        return StdioFileStream(file, std::move(shownName));
    }
    StdioFileStream(StdioFileStream&& other) noexcept
        : file_(other.file_), owned_(other.owned_), shown_(std::move(other.shown_)) {
        other.file_ = nullptr;
    }
    ~StdioFileStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    // Raises EInOutError, naming the file and the system's reason, when not every byte can be written.
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;

    // Pushes the buffered bytes to the system and the file's data on to the disk (fsync; on Windows
    // _commit, which is FlushFileBuffers), so that a power failure cannot take what was written; raises
    // EInOutError as Write does when either fails.
    void Sync();
    // Flushes and closes an owned file (flushes a borrowed one); raises EInOutError as Write does when
    // buffered data cannot be written.
    void Close();

private:
    StdioFileStream(std::FILE* file, std::string shownName) : file_(file), owned_(false), shown_(std::move(shownName)) {}
    [[noreturn]] void WriteFailed() const;
    [[noreturn]] void SeekFailed() const;

    std::FILE* file_;
    bool owned_;
    std::string shown_;  // the file as messages name it
};

}  // namespace sp

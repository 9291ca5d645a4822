#include "base/StdioFileStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "base/PlatformErrors.h"

namespace sp {

namespace {

std::FILE* CreateNewFile(const std::string& path) {
#ifdef _WIN32
    const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        // Closing the descriptor may change errno, which the constructor puts into its message, so
        // the error of _fdopen is kept across it.
        const int error = errno;
        _close(fd);
        errno = error;
    }
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
#endif
    return file;
}

// Opens an existing file for reading. A directory opens on some systems and fails each read: it is
// refused here, with the system's own words for it.
std::FILE* OpenForReading(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    struct stat info {};
    if (file != nullptr && fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

}  // namespace

StdioFileStream::StdioFileStream(const std::string& path, Mode mode, const std::string& shownPath)
    : file_(mode == Mode::Read ? OpenForReading(path) : CreateNewFile(path)),
      owned_(true),
      shown_("\"" + (shownPath.empty() ? path : shownPath) + "\"") {
    if (file_ == nullptr)
        throw EFCreateError("Cannot " + std::string(mode == Mode::Read ? "open" : "create") + " file \"" +
                            path + "\". " + std::strerror(errno));
}

StdioFileStream::~StdioFileStream() {
    if (owned_ && file_ != nullptr) std::fclose(file_);
}

void StdioFileStream::WriteFailed() const {
    throw EInOutError("Cannot write " + shown_ + ": " + std::strerror(errno));
}

// A seek first writes out what the buffer holds: when that is what failed (a full disk), the write failure
// names the file and the cause.
void StdioFileStream::SeekFailed() const {
    if (std::ferror(file_)) WriteFailed();
    throw EInOutError("Seek failed");
}

void StdioFileStream::Sync() {
    if (std::fflush(file_) != 0) WriteFailed();
#ifdef _WIN32
    if (_commit(_fileno(file_)) != 0) WriteFailed();
#else
    if (::fsync(fileno(file_)) != 0) WriteFailed();
#endif
}

void StdioFileStream::Close() {
    if (!owned_ || file_ == nullptr) {
        if (file_ != nullptr && std::fflush(file_) != 0) WriteFailed();
        return;
    }
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) WriteFailed();
}

int32_t StdioFileStream::Read(void* buffer, int32_t count) {
    if (count <= 0) return 0;
    const size_t n = std::fread(buffer, 1, static_cast<size_t>(count), file_);
    // A short read is the end of the file unless the system failed to read.
    if (n < static_cast<size_t>(count) && std::ferror(file_)) throw EReadError();
    return static_cast<int32_t>(n);
}

int32_t StdioFileStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) return 0;
    if (std::fwrite(buffer, 1, static_cast<size_t>(count), file_) < static_cast<size_t>(count)) WriteFailed();
    return count;
}

int64_t StdioFileStream::Seek(int64_t offset, SeekOrigin origin) {
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
#ifdef _WIN32
    if (_fseeki64(file_, offset, whence) != 0) SeekFailed();
    return _ftelli64(file_);
#else
    if (fseeko(file_, static_cast<off_t>(offset), whence) != 0) SeekFailed();
    return static_cast<int64_t>(ftello(file_));
#endif
}

}  // namespace sp

/*
 * Carries FileStream calls over to system calls on one descriptor, which the object owns from
 * construction until its destructor closes it. Reads may come back short, while writes are
 * repeated until all bytes are taken or the system refuses. Write and Sync share outOfSpace_,
 * which tells a caller afterwards whether the refusal was for lack of room.
 */
#include "platform/posix/PosixFileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/PlatformErrors.h"
#include "platform/posix/PosixFileSystem.h"

namespace sp {

PosixFileStream::PosixFileStream(int fd, std::string path)
    : fd_(fd), path_(std::move(path)) {}

PosixFileStream::~PosixFileStream() { ::close(fd_); }

int32_t PosixFileStream::Read(void* buffer, int32_t count) {
    if (count <= 0) return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, static_cast<size_t>(count));
        // May be less than count; 0 means the end of the file.
        if (n >= 0) return static_cast<int32_t>(n);
        if (errno != EINTR) throw EReadError();
    }
}

int32_t PosixFileStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) return 0;
    const auto* bytes = static_cast<const char*>(buffer);
    int32_t total = 0;
    // One write(2) may take only part: of 100 bytes it may accept 60, and the next round offers
    // the other 40. If that round fails, 60 is returned, and the short count is the caller's only
    // sign of failure.
    while (total < count) {
        const ssize_t n = ::write(fd_, bytes + total, static_cast<size_t>(count - total));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) outOfSpace_ = errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
        if (n <= 0) break;
        total += static_cast<int32_t>(n);
    }
    return total;
}

int64_t PosixFileStream::Seek(int64_t offset, SeekOrigin origin) {
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (at < 0) throw EInOutError("Cannot seek in " + path_);
    return at;
}

bool PosixFileStream::SetDosDateTime(uint32_t dosDateTime) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is; tv_sec is then ignored.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(TimeFromDosDateTime(dosDateTime));
    times[1].tv_nsec = 0;
    return ::futimens(fd_, times) == 0;
}

// write(2) hands every write to the system at once: there is nothing to push.
void PosixFileStream::Flush() {}

void PosixFileStream::Sync() {
    // A pipe or a terminal has nothing to sync (EINVAL); any other failure is a failed write.
    if (::fsync(fd_) == 0 || errno == EINVAL || errno == EROFS) return;
    outOfSpace_ = errno == ENOSPC || errno == EDQUOT;
    throw EWriteError();
}

}  // namespace sp

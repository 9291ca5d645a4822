/*
 * Builds the exact-count transfers and the size query of Stream on its virtual calls, and
 * implements the two memory streams. Both cap a read at the bytes left and let the position stand
 * beyond the end, where reads return 0.
 */
#include "base/Stream.h"

#include <algorithm>
#include <cstring>

#include "base/PlatformErrors.h"

namespace sp {

int64_t Stream::Size() {
    const int64_t here = Position();
    // The size is where a seek to the end lands, so the stream must be seekable; the old position
    // is then restored.
    const int64_t end = Seek(0, SeekOrigin::End);
    Seek(here, SeekOrigin::Begin);
    return end;
}

void Stream::ReadBuffer(void* buffer, int32_t count) {
    // Read is called just once, so a short count raises even if more bytes could follow.
    if (count != 0 && Read(buffer, count) != count) throw EReadError();
}

void Stream::WriteBuffer(const void* buffer, int32_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError();
}

namespace {

int64_t NewPosition(int64_t offset, SeekOrigin origin, int64_t current, int64_t size) {
    switch (origin) {
        case SeekOrigin::Begin: return offset;
        case SeekOrigin::Current: return current + offset;
        case SeekOrigin::End: return size + offset;
    }
    return current;
}

}  // namespace

int32_t MemoryStream::Read(void* buffer, int32_t count) {
    const int64_t size = static_cast<int64_t>(bytes_.size());
    if (count <= 0 || position_ >= size) return 0;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, size - position_));
    std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int32_t MemoryStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) return 0;
    // Writing beyond the end fills the gap with zeros: 3 bytes at position 10 of a 4-byte stream
    // resize it to 13, and bytes 4 to 9 become 0.
    const auto end = static_cast<size_t>(position_) + static_cast<size_t>(count);
    if (end > bytes_.size()) bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(count));
    position_ += count;
    return count;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    // Only the lower bound is enforced: offset -15 from the end of 10 bytes gives -5, which
    // becomes 0.
    position_ = std::max<int64_t>(0, NewPosition(offset, origin, position_, static_cast<int64_t>(bytes_.size())));
    return position_;
}

int32_t ReadOnlyMemoryStream::Read(void* buffer, int32_t count) {
    if (count <= 0 || position_ >= size_) return 0;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, size_ - position_));
    std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int32_t ReadOnlyMemoryStream::Write(const void*, int32_t) { throw EWriteError(); }

int64_t ReadOnlyMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    position_ = std::max<int64_t>(0, NewPosition(offset, origin, position_, size_));
    return position_;
}

}  // namespace sp

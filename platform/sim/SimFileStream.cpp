/*
 * Reads and writes the bytes of a shared node directly, so handles on one file see each other's
 * changes at once. The constructor marks the node as in use and the destructor takes the same mark
 * back; the file system's sharing checks rest on that pairing. Writes grow the file through the
 * drive state, which keeps free space in step, and stamp the node with the simulated time unless a
 * time was set through this handle.
 */
#include "platform/sim/SimFileStream.h"

#include <algorithm>
#include <cstring>

namespace sp {

SimFileStream::SimFileStream(std::shared_ptr<SimDriveState> state, char drive, std::shared_ptr<SimNode> node,
                             SimAccess access, bool temporary)
    : state_(std::move(state)), drive_(drive), node_(std::move(node)), access_(access), temporary_(temporary) {
    switch (access_) {
        case SimAccess::Read: ++node_->readers; break;
        case SimAccess::Exclusive: node_->exclusive = true; break;
        case SimAccess::Append:
            ++node_->writers;
            position_ = static_cast<int64_t>(node_->bytes.size());
            break;
    }
    ++state_->openStreams;
}

SimFileStream::~SimFileStream() {
    switch (access_) {
        case SimAccess::Read: --node_->readers; break;
        case SimAccess::Exclusive: node_->exclusive = false; break;
        case SimAccess::Append: --node_->writers; break;
    }
    --state_->openStreams;
}

int32_t SimFileStream::Read(void* buffer, int32_t count) {
    const auto size = static_cast<int64_t>(node_->bytes.size());
    if (access_ == SimAccess::Append || count <= 0 || position_ >= size) return 0;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, size - position_));
    std::memcpy(buffer, node_->bytes.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int32_t SimFileStream::Write(const void* buffer, int32_t count) {
    if (access_ == SimAccess::Read || count <= 0) return 0;
    // Appending starts at the present end whatever an earlier Seek did.
    if (access_ == SimAccess::Append) position_ = static_cast<int64_t>(node_->bytes.size());
    const auto end = static_cast<size_t>(position_) + static_cast<size_t>(count);
    size_t taken = static_cast<size_t>(count);
    if (end > node_->bytes.size() && !state_->Resize(drive_, *node_, end)) {
        // The drive is full: take what still fits.
        outOfSpace_ = true;
        const auto fits = static_cast<size_t>(state_->drives[drive_].freeBytes);
        // With 10 bytes stored, position 8, 3 free and a count of 10, the end of 18 does not fit;
        // 13 is reachable, so 5 bytes are taken, 2 of them over old ones.
        const size_t reachable = node_->bytes.size() + fits;
        if (reachable <= static_cast<size_t>(position_)) return 0;
        taken = reachable - static_cast<size_t>(position_);
        state_->Resize(drive_, *node_, reachable);
    }
    std::memcpy(node_->bytes.data() + position_, buffer, taken);
    position_ += static_cast<int64_t>(taken);
    if (!timeFixed_) node_->dosDateTime = state_->now;
    return static_cast<int32_t>(taken);
}

int64_t SimFileStream::Seek(int64_t offset, SeekOrigin origin) {
    int64_t target = position_;
    switch (origin) {
        case SeekOrigin::Begin: target = offset; break;
        case SeekOrigin::Current: target = position_ + offset; break;
        case SeekOrigin::End: target = static_cast<int64_t>(node_->bytes.size()) + offset; break;
    }
    // A target before the start becomes 0; one past the end is kept, and Read then returns 0.
    position_ = std::max<int64_t>(0, target);
    return position_;
}

bool SimFileStream::SetDosDateTime(uint32_t dosDateTime) {
    if (access_ == SimAccess::Read) return false;  // the handle lacks the right to change attributes
    node_->dosDateTime = dosDateTime;
    // Replaces all the attributes, not just the mark.
    if (temporary_) node_->attributes = kFileAttributeArchive;
    timeFixed_ = true;
    return true;
}

}  // namespace sp

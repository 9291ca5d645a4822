#pragma once
// An open file of the simulated drives.
#include <memory>

#include "platform/FileSystem.h"
#include "platform/sim/SimDriveState.h"

namespace sp {

enum class SimAccess { Read, Exclusive, Append };

class SimFileStream : public FileStream {
public:
    // Registers the handle with the node; the caller has checked that the open is allowed. A temporary
    // file (made with kTemporaryFileMark) loses the mark when its time is set.
    SimFileStream(std::shared_ptr<SimDriveState> state, char drive, std::shared_ptr<SimNode> node,
                  SimAccess access, bool temporary = false);
    ~SimFileStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    bool SetDosDateTime(uint32_t dosDateTime) override;
    void Flush() override {}
    bool OutOfSpace() const override { return outOfSpace_; }

private:
    std::shared_ptr<SimDriveState> state_;
    char drive_;
    std::shared_ptr<SimNode> node_;
    SimAccess access_;
    int64_t position_ = 0;
    bool outOfSpace_ = false;  // a write fell short for want of space
    bool temporary_;
    bool timeFixed_ = false;  // an explicit last-write time outlasts later writes through this handle
};

}  // namespace sp

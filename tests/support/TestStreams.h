#pragma once
// Streams for tests: one that records the size of every read and write, one that fails on write.
#include <cstdint>
#include <vector>

#include "base/PlatformErrors.h"
#include "base/Stream.h"

namespace sp::test {

class RecordingStream : public MemoryStream {
public:
    using MemoryStream::MemoryStream;
    int32_t Read(void* buffer, int32_t count) override {
        readRequests.push_back(count);
        const int32_t n = MemoryStream::Read(buffer, count > shortReadLimit ? shortReadLimit : count);
        readResults.push_back(n);
        return n;
    }
    int32_t Write(const void* buffer, int32_t count) override {
        writes.push_back(count);
        return MemoryStream::Write(buffer, count);
    }
    std::vector<int32_t> readRequests;
    std::vector<int32_t> readResults;
    std::vector<int32_t> writes;
    int32_t shortReadLimit = 0x7FFFFFFF;  // delivers at most this many bytes per read
};

class FailingWriteStream : public MemoryStream {
public:
    int32_t Write(const void*, int32_t) override { return 0; }
};

inline std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

inline std::vector<uint8_t> Repeat(uint8_t value, size_t count) { return std::vector<uint8_t>(count, value); }

inline std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace sp::test

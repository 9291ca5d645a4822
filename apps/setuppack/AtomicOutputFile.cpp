#include "apps/setuppack/AtomicOutputFile.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/PlatformErrors.h"
#include "platform/TemporaryFiles.h"

namespace sp {
namespace {

std::string TemporaryNameBeside(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::filesystem::file_time_type::clock::now().time_since_epoch().count();
    return target + ".part-" + std::to_string(static_cast<unsigned long long>(stamp) % 1000000007ULL) + "-" +
           std::to_string(counter++);
}

// Creates the temporary file, which must not exist yet, and registers it for removal by a signal; the
// signals wait meanwhile, so that none finds the file there but not registered. A write that fails names
// the target.
std::unique_ptr<StdioFileStream> CreateTemporary(const std::string& path, const std::string& target) {
    const HeldSignals held;
    auto stream = std::make_unique<StdioFileStream>(path, StdioFileStream::Mode::CreateNew, target);
    try {
        RegisterTemporaryFile(path);
    } catch (...) {
        stream.reset();
        std::remove(path.c_str());
        throw;
    }
    return stream;
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(std::string target)
    : target_(std::move(target)),
      temporary_(TemporaryNameBeside(target_)),
      stream_(CreateTemporary(temporary_, target_)) {}

AtomicOutputFile::~AtomicOutputFile() {
    if (committed_) return;
    stream_.reset();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    ForgetTemporaryFile(temporary_);
}

void AtomicOutputFile::Commit() {
    // On the disk before it takes the target's name: after a power failure the target is the old output
    // or the new one, whole, never an empty or partial file. A sync that fails leaves the old one.
    stream_->Sync();
    stream_->Close();
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error) throw EInOutError("Cannot write \"" + target_ + "\": " + error.message());
    // Renamed first: a signal in between finds the temporary name gone, and the output complete.
    ForgetTemporaryFile(temporary_);
    committed_ = true;
}

}  // namespace sp

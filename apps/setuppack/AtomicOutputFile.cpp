#include "apps/setuppack/AtomicOutputFile.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "base/PlatformErrors.h"

namespace sp {
namespace {

std::string TemporaryNameBeside(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::filesystem::file_time_type::clock::now().time_since_epoch().count();
    return target + ".part-" + std::to_string(static_cast<unsigned long long>(stamp) % 1000000007ULL) + "-" +
           std::to_string(counter++);
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(std::string target)
    : target_(std::move(target)),
      temporary_(TemporaryNameBeside(target_)),
      stream_(std::make_unique<StdioFileStream>(temporary_, StdioFileStream::Mode::Create)) {}

AtomicOutputFile::~AtomicOutputFile() {
    if (committed_) return;
    stream_.reset();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void AtomicOutputFile::Commit() {
    stream_->Close();
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error) throw EInOutError("Cannot write \"" + target_ + "\": " + error.message());
    committed_ = true;
}

}  // namespace sp

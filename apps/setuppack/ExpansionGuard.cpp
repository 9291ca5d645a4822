/*
 * Stops an entry that still owes more output than its stored bytes can yield. Begin records where
 * the stored data ends; afterwards each stream that GuardedFileSystem opened for writing passes
 * its running total to Check on the one guard they share, so Begin must run for an entry before
 * its output is written.
 */
#include "apps/setuppack/ExpansionGuard.h"

#include "archive/ArchiveErrors.h"
#include "archive/EntrySizeBounds.h"

namespace sp {

void ExpansionGuard::Begin(Stream& archive, const std::string& name, uint8_t method, int32_t storedSize,
                           int32_t expandedSize) {
    archive_ = &archive;
    name_ = name;
    // Right only while none of the entry's stored bytes has been read.
    dataEnd_ = archive.Position() + storedSize;
    expandedSize_ = expandedSize;
    slack_ = OutputStillCodable(method, storedSize);
}

void ExpansionGuard::Check(int64_t written) const {
    // With 20000 expanded, 8192 written and a slack of 500, 11808 are still owed, so the archive's
    // position decides.
    if (archive_ == nullptr || expandedSize_ - written <= slack_) return;
    if (archive_->Position() < dataEnd_) return;
    throw EDamagedArchive(name_, "its stored data ends long before its expanded size of " +
                                     std::to_string(expandedSize_) + " bytes");
}

int32_t GuardedFileStream::Write(const void* buffer, int32_t count) {
    const int32_t taken = inner_->Write(buffer, count);
    written_ += taken;
    guard_.Check(written_);
    return taken;
}

std::unique_ptr<FileStream> GuardedFileSystem::Open(const std::string& path, FileOpenMode mode) {
    auto file = NativeFileSystem::Open(path, mode);
    if (mode == FileOpenMode::Read) return file;
    return std::make_unique<GuardedFileStream>(std::move(file), guard_);
}

}  // namespace sp

/*
 * Writes to a temporary file, which is then either moved over the target or deleted; done_ tells
 * the destructor whether Commit has already settled that.
 */
#include "archive/ReplacingFile.h"

namespace sp {

ReplacingFile::ReplacingFile(FileSystem& files, std::string target)
    : files_(files), target_(std::move(target)), temporary_(TemporaryName(target_)) {
    if (files_.FileExists(temporary_)) files_.DeleteFile(temporary_);
    file_ = files_.Open(temporary_, FileOpenMode::CreateNew);
}

ReplacingFile::~ReplacingFile() {
    if (done_) return;
    file_.reset();
    files_.DeleteFile(temporary_);
}

bool ReplacingFile::Commit(uint32_t dosDateTime) {
    file_->SetDosDateTime(dosDateTime);
    // If this throws, done_ is still false and the destructor removes the temporary file.
    file_->Flush();
    file_.reset();
    done_ = true;
    if (files_.MoveFileReplacing(temporary_, target_)) return true;
    files_.DeleteFile(temporary_);
    return false;
}

std::string ReplacingFile::TemporaryName(const std::string& target) { return target + ".partial"; }

}  // namespace sp

#include "archive/ReplacingFile.h"

#include "base/PlatformErrors.h"

namespace sp {

ReplacingFile::ReplacingFile(FileSystem& files, std::string target, Target known)
    : files_(files), target_(std::move(target)), temporary_(TemporaryName(target_)), known_(known) {
    try {
        file_ = files_.Open(temporary_, FileOpenMode::CreateNew);
    } catch (const EFCreateError&) {
        // One left by an interrupted run is in the way (looked for only now: it is rare, and each look
        // costs a call to the system for every file).
        if (!files_.FileExists(temporary_)) throw;
        files_.DeleteFile(temporary_);
        file_ = files_.Open(temporary_, FileOpenMode::CreateNew);
    }
}

ReplacingFile::~ReplacingFile() {
    if (done_) return;
    file_.reset();
    files_.DeleteFile(temporary_);
}

bool ReplacingFile::Commit(uint32_t dosDateTime) {
    file_->SetDosDateTime(dosDateTime);
    // A file that takes the place of another reaches the disk before it does, so that a power failure
    // leaves the old file or the new one, whole. That holds for one whose predecessor went into a backup
    // too: a file left half-written there would be backed up over the original by the next run. A new
    // file is only handed to the system: should a power failure take it, the next run expands it again,
    // and no other file is lost with it.
    if (known_ == Target::MovedAway || (known_ == Target::Unknown && files_.FileExists(target_))) {
        file_->Sync();
    } else {
        file_->Flush();
    }
    done_ = true;
    // A new file is renamed while it is still open, where the system can (one call less); one that may
    // replace another is closed and moved by name, which refuses a read-only target everywhere.
    std::optional<bool> renamed;
    if (known_ == Target::New) renamed = file_->TakePlaceOf(target_);
    file_.reset();
    const bool replaced = renamed.has_value() ? *renamed : files_.MoveFileReplacing(temporary_, target_);
    if (replaced) return true;
    files_.DeleteFile(temporary_);
    return false;
}

std::string ReplacingFile::TemporaryName(const std::string& target) { return target + ".partial"; }

}  // namespace sp

#include "archive/ReplacingFile.h"

#include <algorithm>
#include <cstring>

#include "base/PlatformErrors.h"
#include "format/WindowsNames.h"

namespace sp {
namespace {

// The hex digits of an FNV-1a hash of a name with a to z in upper case (as the system compares names).
void PutNameHash(const char* name, const char* end, char* digits) {
    uint32_t hash = 2166136261u;
    for (; name != end; ++name) {
        const auto c = static_cast<unsigned char>(*name);
        hash = (hash ^ (c >= 'a' && c <= 'z' ? c - 32u : c)) * 16777619u;
    }
    for (int i = 0; i < 8; ++i, hash <<= 4) digits[i] = "0123456789ABCDEF"[hash >> 28];
}

}  // namespace

ReplacingFile::ReplacingFile(FileSystem& files, std::string target, Target known, std::optional<Complete> complete)
    : files_(files), target_(std::move(target)), known_(known), complete_(complete) {
    Create(false);
}

void ReplacingFile::Create(bool second) {
    temporary_ = TemporaryName(target_, second);
    try {
        file_ = files_.Open(temporary_, FileOpenMode::CreateNew);
        return;
    } catch (const EFCreateError&) {
        // Something may be in the way (looked at only now: it is rare, and each look costs a call to the
        // system for every file). Nothing there: the folder cannot take the file, and this error says so.
        const auto attributes = files_.GetAttributes(temporary_);
        if (!attributes) throw;
        if (LeftByARun(*attributes)) {
            files_.DeleteFile(temporary_);
            file_ = files_.Open(temporary_, FileOpenMode::CreateNew);
            return;
        }
        if (second) throw;
    }
    Create(true);
}

bool ReplacingFile::LeftByARun(int32_t attributes) const {
    if ((attributes & kFileAttributeDirectory) != 0) return false;
    if ((attributes & kTemporaryFileMark) != 0) return true;
    if (!complete_ || files_.GetDosDateTime(temporary_) != complete_->dosDateTime) return false;
    try {
        return files_.Open(temporary_, FileOpenMode::Read)->Size() == complete_->size;
    } catch (const Exception&) {
        return false;
    }
}

ReplacingFile::~ReplacingFile() {
    if (done_) return;
    file_.reset();
    files_.DeleteFile(temporary_);
}

bool ReplacingFile::Commit(uint32_t dosDateTime) {
    // The time is how a later setup knows its own copy of an entry from a file the user changed: a copy
    // without it would be backed up over the user's original. A time that cannot be set fails the file.
    if (!file_->SetDosDateTime(dosDateTime)) throw EWriteError();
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

std::string ReplacingFile::TemporaryName(const std::string& target, bool second) {
    constexpr size_t kSuffixLength = sizeof kTemporarySuffix - 1;
    std::string temporary = ExtractFilePath(target);
    const size_t nameLength = target.size() - temporary.size();
    if (!second && target.size() + kSuffixLength <= kMaxPathLength && nameLength + kSuffixLength <= kMaxNameLength)
        return target + kTemporarySuffix;
    // The short name: its tildes, as many of the hash's eight digits as the path has room for, and the
    // suffix.
    char shortName[2 + 8 + sizeof kTemporarySuffix] = "~~";
    const size_t tildes = second ? 2 : 1;
    PutNameHash(target.data() + temporary.size(), target.data() + target.size(), shortName + tildes);
    const size_t fixed = temporary.size() + tildes + kSuffixLength;
    const size_t digits = kMaxPathLength > fixed ? std::min<size_t>(8, kMaxPathLength - fixed) : 0;
    std::memcpy(shortName + tildes + digits, kTemporarySuffix, sizeof kTemporarySuffix);
    temporary += shortName;
    return temporary;
}

}  // namespace sp

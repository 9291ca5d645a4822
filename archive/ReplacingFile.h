#pragma once
// A file written beside its target under a temporary name, which takes the target's place only when it
// is committed. An expansion that fails half-way (a full disk, a damaged entry, a bad checksum, a killed
// process) therefore never leaves a partial file where the user's file was: dropped without a commit,
// the temporary file is deleted and the target is as it was.
#include <memory>
#include <string>

#include "platform/FileSystem.h"

namespace sp {

class ReplacingFile {
public:
    // What the caller knows of the target. Unknown: Commit looks whether a file is there. New: no file of
    // anyone else's can be there (its folder was made by this run), so Commit need not look. MovedAway:
    // the caller moved the file that was there away (into a backup), so the new one takes its place
    // though nothing is there now.
    enum class Target { Unknown, New, MovedAway };

    // Creates the temporary file beside target, anew (one left by an interrupted run is deleted first;
    // anything still there, a symbolic link included, is never written through). Raises EFCreateError
    // when it cannot be created.
    ReplacingFile(FileSystem& files, std::string target, Target known = Target::Unknown);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    FileStream& File() { return *file_; }
    // True when a write or the flush fell short because the drive is full.
    bool OutOfSpace() const { return file_ && file_->OutOfSpace(); }

    // Gives the file its last-write time, pushes it to the disk when it replaces a file (one there, or
    // one moved away), else to the file system (EWriteError when that fails), closes it and puts it in
    // the target's place. False when the target cannot be replaced (read-only, in use): the
    // temporary file is then deleted and the target is untouched.
    bool Commit(uint32_t dosDateTime);

    // What every temporary name ends in.
    static constexpr char kTemporarySuffix[] = ".partial";
    // The temporary name of a target: the target's name with kTemporarySuffix added, or, where that would
    // be a longer path or name than the system takes (a target of 252 to 259 characters fits MAX_PATH,
    // its name with the suffix does not), a short one in the same folder: "~", up to eight hex digits
    // of a hash of the target's name (as many as fit) and the suffix. Either is the same on every run,
    // so that a file left by a killed run is found and deleted by the next one.
    static std::string TemporaryName(const std::string& target);

private:
    FileSystem& files_;
    std::string target_;
    std::string temporary_;
    std::unique_ptr<FileStream> file_;
    Target known_;
    bool done_ = false;  // committed, or given up after a failed replace
};

}  // namespace sp

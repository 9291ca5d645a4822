#pragma once
// A file written beside its target under a temporary name, which takes the target's place only when it
// is committed. An expansion that fails half-way (a full disk, a damaged entry, a bad checksum, a killed
// process) therefore never leaves a partial file where the user's file was: dropped without a commit,
// the temporary file is deleted and the target is as it was.
#include <memory>
#include <optional>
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

    // The file as it will be when complete: its size and packed DOS date and time.
    struct Complete {
        int64_t size;
        uint32_t dosDateTime;
    };

    // Creates the temporary file beside target, anew. One left by an interrupted run is deleted first:
    // it has the kTemporaryFileMark, or, killed between its completion and its rename, it is the complete
    // file (size and time as given). Anything else under that name (a file of the user's, a folder, a
    // symbolic link) is left as it is, and the second temporary name is taken. Nothing there is ever
    // written through. Raises EFCreateError when it cannot be created.
    ReplacingFile(FileSystem& files, std::string target, Target known = Target::Unknown,
                  std::optional<Complete> complete = std::nullopt);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    FileStream& File() { return *file_; }
    // True when a write or the flush fell short because the drive is full.
    bool OutOfSpace() const { return file_ && file_->OutOfSpace(); }

    // Gives the file its last-write time, pushes it to the disk when it replaces a file (one there, or
    // one moved away), else to the file system (EWriteError when either fails), closes it and puts it in
    // the target's place. False when the target cannot be replaced (read-only, in use): the
    // temporary file is then deleted and the target is untouched.
    bool Commit(uint32_t dosDateTime);

    // What every temporary name ends in.
    static constexpr char kTemporarySuffix[] = ".partial";
    // The temporary name of a target: the target's name with kTemporarySuffix added, or, where that would
    // be a longer path or name than the system takes (a target of 252 to 259 characters fits MAX_PATH,
    // its name with the suffix does not), a short one in the same folder: "~", up to eight hex digits
    // of a hash of the target's name (as many as fit) and the suffix. The second name, for when the
    // first is someone else's, is always a short one, beginning "~~". Each is the same on every run,
    // so that a file left by a killed run is found and deleted by the next one.
    static std::string TemporaryName(const std::string& target, bool second = false);

private:
    // Creates the temporary file under the first name, or else the second.
    void Create(bool second);
    // Whether what is under the temporary name, of these attributes, is one left by an interrupted run.
    bool LeftByARun(int32_t attributes) const;

    FileSystem& files_;
    std::string target_;
    std::string temporary_;
    std::unique_ptr<FileStream> file_;
    Target known_;
    std::optional<Complete> complete_;
    bool done_ = false;  // committed, or given up after a failed replace
};

}  // namespace sp

// The expansion driver: walks the archive and writes the selected entries as files.
#include <optional>

#include "archive/ArchiveErrors.h"
#include "archive/ArchiveWalk.h"
#include "archive/Compress.h"
#include "archive/EntryNames.h"
#include "archive/ReplacingFile.h"
#include "base/PlatformErrors.h"

namespace sp {
namespace {

void SkipStoredData(Stream& stream, const EntryHeader& entry) { stream.Seek(entry.StoredSize, SeekOrigin::Current); }

int32_t AttributesOf(const EntryHeader& entry) {
    return static_cast<int32_t>(static_cast<uint16_t>(entry.Attributes));
}

}  // namespace

void TCompress::ExpandArchive(Stream& stream, EntryList* list) {
    FailedFile.clear();
    FailedForSpace = false;
    madeDirectory_.clear();
    createdDirectories_.clear();
    EntryList written;
    ArchiveWalk walk(*this, stream, WalkRules);
    // The walk stops once the entries written or passed over reach the header's total size.
    int64_t passed = 0;
    size_t listed = 0;  // where the next entry's name is looked for first
    while (passed < walk.Header().TotalExpandedSize && walk.Next()) {
        const EntryHeader& entry = walk.Entry();
        if (list != nullptr && !NameInList(*list, walk.Name(), listed)) {
            walk.SkipData();
            passed += entry.ExpandedSize;
            continue;
        }
        const EntryOutcome outcome = ExpandListedEntry(stream, entry, walk.Name(), walk.MethodId(), written);
        if (outcome == EntryOutcome::Stop) break;
        if (outcome == EntryOutcome::Written) passed += entry.ExpandedSize;
    }
    if (list == nullptr) return;
    list->Clear();
    for (const auto& item : written) list->Add(item.text);
}

TCompress::EntryOutcome TCompress::ExpandListedEntry(Stream& stream, const EntryHeader& entry,
                                                     const std::string& name, const std::string& methodId,
                                                     EntryList& written) {
    if (EntryNameClimbsOut(name)) throw EUnsafeEntryName(name);
    std::string target = EntryNameIsRooted(name) ? name : TargetPath + name;
    if (OnCheckFile) {
        OnCheckFile(target, cpExpand);
        if (target.empty()) {
            SkipStoredData(stream, entry);
            return EntryOutcome::Skipped;
        }
        if (target == "*") return EntryOutcome::Stop;
    }
    try {
        return WriteEntryFile(stream, entry, target, methodId, written);
    } catch (...) {
        FailedFile = target;
        throw;
    }
}

TCompress::EntryOutcome TCompress::WriteEntryFile(Stream& stream, const EntryHeader& entry, const std::string& target,
                                                  const std::string& methodId, EntryList& written) {
    if (SpaceForFile(target) < entry.ExpandedSize) throw EInsufficientDiskSpace(target);
    if (MakeDirectories) MakeTargetDirectory(ExtractFilePath(target));
    // A locked entry without a key is refused before the target is touched, so that an existing file of
    // that name survives.
    if (entry.Lock > 0 && Key == 0) throw EInvalidKey();

    // The entry is expanded into a temporary file that takes the target's place only once it is complete
    // and its checksum holds; on any failure the temporary file goes and the target stays as it was.
    std::optional<ReplacingFile> file;
    try {
        file.emplace(Files(), target, TargetKnown(target),
                     ReplacingFile::Complete{entry.ExpandedSize, entry.DateTime});
    } catch (const EFCreateError&) {
        if (ExceptionOnFileError) throw;
        SkipStoredData(stream, entry);
        return FileNotWritten(target);
    }
    bool replaced = false;
    try {
        ExpandEntry(file->File(), stream, entry.Lock, methodId, entry.Method, entry.Checksum, entry.ExpandedSize,
                    entry.StoredSize);
        replaced = file->Commit(entry.DateTime);
    } catch (...) {
        FailedForSpace = file->OutOfSpace();
        throw;
    }
    if (!replaced) {
        if (ExceptionOnFileError) throw EFCreateError("Cannot replace file " + target + ": it is read-only or in use");
        return FileNotWritten(target);
    }
    written.Add(target);
    // The file was made anew, with the archive attribute alone: only other attributes need a call.
    if (AttributesOf(entry) != kFileAttributeArchive) Files().SetAttributes(target, AttributesOf(entry));
    return EntryOutcome::Written;
}

ReplacingFile::Target TCompress::TargetKnown(const std::string& target) const {
    if (createdDirectories_.contains(ExtractFilePath(target))) return ReplacingFile::Target::New;
    if (TargetsMovedAway.contains(AsciiUpper(target))) return ReplacingFile::Target::MovedAway;
    return ReplacingFile::Target::Unknown;
}

TCompress::EntryOutcome TCompress::FileNotWritten(const std::string& target) {
    if (OnFileError) OnFileError(target);
    return EntryOutcome::Skipped;
}

}  // namespace sp

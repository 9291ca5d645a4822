// The expansion driver: walks the archive and writes the selected entries as files.
#include "archive/ArchiveErrors.h"
#include "archive/Compress.h"
#include "archive/EntryNames.h"
#include "base/PlatformErrors.h"

namespace sp {
namespace {

void SkipStoredData(Stream& stream, const EntryHeader& entry) { stream.Seek(entry.StoredSize, SeekOrigin::Current); }

int32_t AttributesOf(const EntryHeader& entry) {
    return static_cast<int32_t>(static_cast<uint16_t>(entry.Attributes));
}

}  // namespace

void TCompress::ExpandArchive(Stream& stream, EntryList* list) {
    EntryList written;
    std::string methodId;
    const ArchiveHeader header = ReadArchiveHeader(stream, methodId);
    int64_t passed = 0;
    EntryHeader entry;
    std::string name;
    for (;;) {
        if (!ReadEntryHeader(stream, entry, name)) break;
        if (passed >= header.TotalExpandedSize) break;
        CheckStoredData(stream, entry, name);
        if (list != nullptr && !NameInList(*list, name)) {
            SkipStoredData(stream, entry);
            passed += entry.ExpandedSize;
            continue;
        }
        const EntryOutcome outcome = ExpandListedEntry(stream, entry, name, methodId, written);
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
    if (SpaceForFile(target) < entry.ExpandedSize) throw EInsufficientDiskSpace(target);
    if (MakeDirectories) CreateDirectoryPath(ExtractFilePath(target));
    // A locked entry without a key is refused before the target is touched, so that an existing file of
    // that name survives.
    if (entry.Lock > 0 && Key == 0) throw EInvalidKey();

    FileSystem& files = Files();
    std::unique_ptr<FileStream> file;
    try {
        file = files.Open(target, FileOpenMode::CreateExclusive);
    } catch (const EFCreateError&) {
        if (ExceptionOnFileError) throw;
        SkipStoredData(stream, entry);
        return EntryOutcome::Skipped;
    }
    try {
        ExpandEntry(*file, stream, entry.Lock, methodId, entry.Method, entry.Checksum, entry.ExpandedSize,
                    entry.StoredSize);
    } catch (const EInvalidKey&) {
        file.reset();
        files.DeleteFile(target);
        throw;
    } catch (...) {
        file.reset();
        files.SetAttributes(target, AttributesOf(entry));
        throw;
    }
    file->SetDosDateTime(entry.DateTime);
    written.Add(target);
    file.reset();
    files.SetAttributes(target, AttributesOf(entry));
    return EntryOutcome::Written;
}

}  // namespace sp

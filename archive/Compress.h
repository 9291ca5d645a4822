#pragma once
// TCompress: the archive component. It lists and expands the entries of an archive (a stream) into files
// of a file system, and runs every codec through RunCodec over the codec state it owns.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "archive/ArchiveFormat.h"
#include "archive/ArchiveWalk.h"
#include "archive/CodecState.h"
#include "archive/EntryList.h"
#include "archive/ReplacingFile.h"
#include "archive/RunCodec.h"
#include "platform/FileSystem.h"
#include "platform/ModuleResources.h"

namespace sp {

// What the component is doing when it asks about a file; expansion passes cpExpand.
enum TCProcessMode : uint8_t { cpCompress = 0, cpExpand = 1 };

// Called before a file is written: may rewrite filepath, leave it empty to skip the file, or set it to
// "*" to stop the expansion.
using TFilenameCheckEvent = std::function<void(std::string& filepath, TCProcessMode mode)>;
// Called with a file's full path when it could not be created or replaced (read-only, in use) and
// ExceptionOnFileError is False: the entry is skipped and the file stays as it was.
using TFileErrorEvent = std::function<void(const std::string& filepath)>;
using TRecognizeEvent = std::function<void(const std::string& CompressID, bool& recognized)>;
using TExpandEvent = std::function<void(Stream& dest, Stream& source, int32_t Sourcesize, int32_t Destsize,
                                        const std::string& CompressID, uint32_t& checksum)>;
using TCompressEvent = std::function<void(Stream& dest, Stream& source, std::string& CompressID,
                                          int32_t& Outputsize, uint32_t& checksum)>;

// The directory under which entries are expanded. A non-empty value is kept with one trailing "\"
// ("C:\Dest" reads back as "C:\Dest\"); an empty value stays empty.
class TargetPathProperty {
public:
    TargetPathProperty& operator=(const std::string& value);
    TargetPathProperty& operator=(const char* value) { return *this = std::string(value); }
    operator const std::string&() const { return value_; }
    const std::string& Get() const { return value_; }

    friend bool operator==(const TargetPathProperty& a, const std::string& b) { return a.value_ == b; }
    friend bool operator==(const TargetPathProperty& a, const char* b) { return a.value_ == b; }
    friend std::string operator+(const TargetPathProperty& a, const std::string& b) { return a.value_ + b; }
    friend std::ostream& operator<<(std::ostream& out, const TargetPathProperty& a) { return out << a.value_; }

private:
    std::string value_;
};

class TCompress {
public:
    // A component that expands into `files` and opens archives among `resources`.
    TCompress(FileSystem& files, ModuleResources& resources);
    // A component for codec work only (RunCodec, ExpandEntry into a stream); the file and resource
    // operations raise Exception when used.
    TCompress();

    TargetPathProperty TargetPath;
    bool MakeDirectories = false;
    bool ExceptionOnFileError = false;
    int32_t Key = 0;
    bool CheckSpaceBeforeExpand = false;
    TFilenameCheckEvent OnCheckFile;
    TShowProgressEvent OnShowProgress;
    TFileErrorEvent OnFileError;
    // How listing and expanding read the archive: the format's quiet walk, or with the size checks (see
    // ArchiveWalk) for readers that must refuse a damaged archive before writing anything.
    ArchiveWalkRules WalkRules;
    // Targets whose file the caller moved away before the expansion (the setup's backups), with the
    // letters a to z raised: their new files reach the disk before they take the place.
    std::set<std::string> TargetsMovedAway;

    // After an expansion that raised an error while it wrote a file: that file's full path, and whether
    // the error came from its drive being full. Empty and false when the error lay elsewhere.
    std::string FailedFile;
    bool FailedForSpace = false;
    TRecognizeEvent OnRecognize;
    TExpandEvent OnExpand;
    TCompressEvent OnCompress;

    // A read-only stream over the resource "TCOMPRESS"/name of the program's own module (libraryName
    // empty) or of the named library. The caller owns the stream.
    std::unique_ptr<Stream> OpenArchiveResource(const std::string& name, const std::string& libraryName);

    // Appends one string per entry (the name as stored, with its TCompressedFileInfo), walking from the
    // stream's current position. Fewer than 46 bytes: nothing is added.
    void ListArchive(Stream& stream, EntryList& list);

    // Expands the entries named in list (every entry when list is nullptr) and, when it completes,
    // replaces the list's contents by the full paths of the files written.
    void ExpandArchive(Stream& stream, EntryList* list);
    void ExpandArchive(Stream& stream, EntryList& list) { ExpandArchive(stream, &list); }

    // ---- The steps of the walk ----

    // Reads the archive header (an empty archive's header when fewer than 21 bytes remain) and gives its
    // method ID. Raises EInvalidHeader, EInvalidHeaderArchiveType or EUnrecognizedCompressionMethod.
    ArchiveHeader ReadArchiveHeader(Stream& stream, std::string& methodId);
    // Reads one entry header and its name; false when either is cut short (or NameLength is negative).
    static bool ReadEntryHeader(Stream& stream, EntryHeader& entry, std::string& name);
    // Raises EDamagedArchive when the entry's stored data cannot lie between the stream's position and
    // its end.
    static void CheckStoredData(Stream& stream, const EntryHeader& entry, const std::string& name);

    // Method byte of id: its index among the built-in IDs, or 3 (custom) when OnRecognize accepts it.
    // Raises EUnrecognizedCompressionMethod otherwise.
    uint8_t RecognizeMethod(const std::string& id) const;

    // True when some string of list equals name, ignoring the case of a to z. The search starts at `from`
    // and goes round to it, and `from` moves past the string found: a list in archive order is walked once
    // over the whole expansion, however many entries it has.
    static bool NameInList(const EntryList& list, const std::string& name, size_t& from);
    static bool NameInList(const EntryList& list, const std::string& name) {
        size_t from = 0;
        return NameInList(list, name, from);
    }

    // Expands one entry from stream into file and tests its checksum (EInvalidKey, EBadChecksum).
    void ExpandEntry(Stream& file, Stream& stream, int32_t lock, const std::string& methodId, uint8_t method,
                     uint32_t storedChecksum, int32_t expandedSize, int32_t storedSize);

    // Bytes available for a file at path: 0x7FFFFFFF when space is not checked or plentiful; the drive's
    // free space plus the size of a file that will be replaced otherwise.
    int32_t SpaceForFile(const std::string& path);
    // Free bytes of a drive (1 = A:, 0 = the current drive) in single precision; -1.0 when unknown.
    float DriveFreeSpace(int drive);
    // Creates every missing directory of dir down to "C:" (raises EInOutError when one cannot be made).
    void CreateDirectoryPath(const std::string& dir);

    // One pass of the method's codec; see RunCodecPass. The compress direction's budget is sourceSize.
    // (EncodingPass.cpp.)
    int32_t RunCodec(Stream& destination, Stream& source, int32_t sourceSize, int32_t expandedSize, uint8_t method,
                     uint32_t& checksum, bool expand, bool keyedRead);
    // RunCodec's expanding direction, which is all that expanding an archive calls: a program that only
    // expands (the setup) links no encoder.
    int32_t RunDecoder(Stream& destination, Stream& source, int32_t sourceSize, int32_t expandedSize, uint8_t method,
                       uint32_t& checksum, bool keyedRead);

    TCompThreadSafety& CodecState() { return *state_; }

private:
    FileSystem& Files();
    // CreateDirectoryPath for the entries of one expansion: the directory made sure of for the previous
    // entry (most entries share their folder with the one before) is not looked at again.
    void MakeTargetDirectory(const std::string& dir);
    std::string madeDirectory_;
    // The folders that this expansion created: whatever is in them was written by it, so a target there
    // replaces no file of the user's (each look for one costs the system a search of the folder).
    std::set<std::string> createdDirectories_;
    CodecPass PassFor(Stream& destination, Stream& source, int32_t sourceSize, int32_t expandedSize, uint8_t method,
                      bool expand, bool keyedRead) const;
    // Expands one selected entry whose header and name have just been read; false when the walk stops.
    enum class EntryOutcome { Written, Skipped, Stop };
    EntryOutcome ExpandListedEntry(Stream& stream, const EntryHeader& entry, const std::string& name,
                                   const std::string& methodId, EntryList& written);
    EntryOutcome WriteEntryFile(Stream& stream, const EntryHeader& entry, const std::string& target,
                                const std::string& methodId, EntryList& written);
    EntryOutcome FileNotWritten(const std::string& target);
    ReplacingFile::Target TargetKnown(const std::string& target) const;

    std::unique_ptr<TCompThreadSafety> state_;
    FileSystem* files_ = nullptr;
    ModuleResources* resources_ = nullptr;
};

}  // namespace sp

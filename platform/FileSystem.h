#pragma once
// The file system as the setup and the archive component use it. Paths are Windows paths with
// backslashes ("C:\Program Files\Norvane\README.TXT"); an implementation gives them meaning on its
// platform (the real Win32 file system, POSIX files for the command-line tool, or a simulated drive).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Stream.h"

namespace sp {

inline constexpr int32_t kFileAttributeReadOnly = 0x01;
inline constexpr int32_t kFileAttributeHidden = 0x02;
inline constexpr int32_t kFileAttributeSystem = 0x04;
inline constexpr int32_t kFileAttributeDirectory = 0x10;
inline constexpr int32_t kFileAttributeArchive = 0x20;
inline constexpr int32_t kFileAttributeNormal = 0x80;
inline constexpr int32_t kFileAttributeReparsePoint = 0x400;  // a junction or symbolic link
// The mark of a temporary file this system made (FileOpenMode::CreateNew) and has not yet completed: one
// left by a killed run has it, a file of someone else's under that name almost never does.
inline constexpr int32_t kTemporaryFileMark = kFileAttributeHidden;

// The first and the last time a packed DOS date and time holds: 1980-01-01 00:00:00 and
// 2107-12-31 23:59:58.
inline constexpr uint32_t kFirstDosDateTime = 0x00210000;
inline constexpr uint32_t kLastDosDateTime = 0xFF9FBF7D;

// A local time (month and day from 1) as a packed DOS date and time; one before 1980 or after 2107 as the
// nearer of kFirstDosDateTime and kLastDosDateTime.
inline uint32_t DosDateTimeOf(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1980) return kFirstDosDateTime;
    if (year > 2107) return kLastDosDateTime;
    const auto date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
    const auto time = static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
    return date << 16 | time;
}

// An open file. Closing happens when the object is destroyed.
class FileStream : public Stream {
public:
    // Sets the file's last-write time from a packed DOS date and time in local time; false on failure. A
    // file opened CreateNew loses its kTemporaryFileMark with it (it has the archive attribute alone).
    virtual bool SetDosDateTime(uint32_t dosDateTime) = 0;
    // Pushes everything written so far to the file system, where a program that is killed cannot lose it
    // (the install log is flushed per line); raises EWriteError when the system cannot.
    virtual void Flush() = 0;
    // Pushes the file's data on to the disk itself, so that it survives a power failure (a file that takes
    // the place of another is synced before it does); raises EWriteError when the system cannot. A disk
    // sync costs milliseconds: it is kept to where a file of the user's depends on it.
    virtual void Sync() { Flush(); }
    // True when the last write or flush that fell short did so because the drive is full.
    virtual bool OutOfSpace() const { return false; }
    // Gives the open file the name target in one step, in place of a file that has it (the stream stays
    // open): true when done, false when target cannot be replaced (in use). Empty when the system renames
    // no open file: the caller then closes it and moves it by name (FileSystem::MoveFileReplacing).
    // Renaming the open file spares the system opening it again; but whether a read-only target is
    // refused depends on the system (Windows refuses it, Wine does not), so it is for targets where no
    // file of anyone else's can be.
    virtual std::optional<bool> TakePlaceOf(const std::string& /*target*/) { return std::nullopt; }
};

enum class FileOpenMode {
    Read,           // existing file, read only, others may read
    CreateExclusive,  // created anew or truncated, read and write, shared with no other opener
    CreateNew,      // as CreateExclusive, but fails when the path exists (a symbolic link there included):
                    // for temporary files, which have kTemporaryFileMark until SetDosDateTime (the tool's
                    // file system on Linux has no such mark; it removes them when a signal ends it)
    Append,         // existing file opened for writing at its end, or created when missing
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens a file; raises EFCreateError (create modes) or EInOutError (Read) on failure.
    virtual std::unique_ptr<FileStream> Open(const std::string& path, FileOpenMode mode) = 0;

    // Attribute bits, or nothing when the path does not exist.
    virtual std::optional<int32_t> GetAttributes(const std::string& path) = 0;
    virtual bool SetAttributes(const std::string& path, int32_t attributes) = 0;
    bool FileExists(const std::string& path);       // exists and is not a directory
    bool DirectoryExists(const std::string& path);  // exists and is a directory

    // Creates one directory (its parent must exist); false on failure.
    virtual bool CreateDirectory(const std::string& path) = 0;
    virtual bool DeleteFile(const std::string& path) = 0;
    // Moves or renames a file; fails when the target exists.
    virtual bool MoveFile(const std::string& from, const std::string& to) = 0;
    // Puts the file `from` in the place of `to` in one step: afterwards `to` is either the old file,
    // untouched, or the new one, complete. A missing `to` is simply created. Fails (false, nothing
    // changed) when `to` is read-only, is a directory or is open.
    virtual bool MoveFileReplacing(const std::string& from, const std::string& to) = 0;
    // Last-write time of a file as a packed DOS date and time, or nothing when it cannot be read. A time
    // that a DOS date cannot hold: on Linux, and in the tool on Windows, the nearer of kFirstDosDateTime
    // and kLastDosDateTime; in the Windows programs nothing (one after 2107 may come out as a year from
    // 1980 on under Wine, whose conversion lets the year's bits overflow). The setup only compares the
    // date of its own files with their entries', so the stub carries no clamp.
    virtual std::optional<uint32_t> GetDosDateTime(const std::string& path) = 0;

    // Free bytes of a drive (1 = A:, 2 = B:, 3 = C: ...; 0 = the current drive), or -1.0 when the
    // query fails.
    virtual double DriveFreeSpace(int drive) = 0;
    // The drive letter ('C') the current drive has.
    virtual char CurrentDrive() = 0;
    // Roots of the drives that exist, as "C:\".
    virtual std::vector<std::string> Drives() = 0;
    // Names of the subdirectories of a directory (without "." and ".."), in the file system's order.
    virtual std::vector<std::string> SubDirectories(const std::string& path) = 0;
    // Names of the files (not directories) in a directory.
    virtual std::vector<std::string> Files(const std::string& path) = 0;

    // The Windows directory without a trailing backslash ("C:\WINDOWS").
    virtual std::string WindowsDirectory() = 0;
    // Where an existing folder really is, every junction on its way followed ("D:\" for a folder that is a
    // junction to that drive's root); "" when the system cannot tell or the folder is not there.
    virtual std::string FolderFinalPath(const std::string& /*folder*/) { return std::string(); }
};

// Text helpers over Windows paths, character by character in the system's ANSI code page
// (platform/AnsiCharacters.h): a '\' that is the second byte of a character separates nothing.
// Where the last name of path begins: just after its last '\' or ':' (0 when it has neither).
size_t FileNameStart(std::string_view path);
// Everything up to and including the last '\' or ':' ("C:\A\B.TXT" -> "C:\A\").
std::string ExtractFilePath(const std::string& path);
// Everything after the last '\' or ':'.
std::string ExtractFileName(const std::string& path);
// True when path ends in a '\' of its own (after a last byte '\' that is a character's second byte, the
// last name goes on to the end). Inlined where it is used: most paths end in no backslash at all, and a
// function of its own would cost the stub an unwind record (setup.exe's size limit).
[[gnu::always_inline]] inline bool EndsInBackslash(std::string_view path) {
    return !path.empty() && path.back() == '\\' && FileNameStart(path) == path.size();
}
// Drops the backslashes path ends in, keeping at least its first `shortest` bytes (3 keeps "C:\").
void DropTrailingBackslashes(std::string& path, size_t shortest = 0);
// Upper-cases only the letters a to z, as the system's name comparisons do (a character's second byte is
// no letter).
std::string AsciiUpper(std::string text);
// Equal when they differ only in the case of the letters a to z.
bool SameTextAscii(const std::string& a, const std::string& b);

}  // namespace sp

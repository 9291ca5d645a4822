/*
 * Maps Windows-style file operations onto POSIX calls. Each path first goes through PosixPathOf,
 * and a path it cannot map makes the operation fail or answer with nothing. Permission bits are
 * then checked by hand where POSIX would allow what Windows refuses. Files opened CreateNew enter
 * the table of temporary files, and a successful delete or move takes them out again under the
 * same converted name. Errors that are thrown quote the Windows path the caller gave.
 */
#include "platform/posix/PosixFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "base/PlatformErrors.h"
#include "platform/TemporaryFiles.h"
#include "platform/posix/PosixFileStream.h"

namespace sp {
namespace {

// Follows symbolic links, so a link is judged by what it points to. Every failure, a missing file
// or a directory that may not be searched, gives the same empty answer.
std::optional<struct stat> StatOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

bool WritableByOwner(const struct stat& info) { return (info.st_mode & S_IWUSR) != 0; }

[[noreturn]] void CannotCreate(const std::string& path, const char* reason) {
    throw EFCreateError("Cannot create file " + path + ": " + reason);
}

// A new file, never one that is there or a symbolic link's target, registered for removal by a signal
// until it is moved or deleted; the signals wait meanwhile, so that none finds it there but not registered.
std::unique_ptr<FileStream> CreateTemporary(const std::string& windowsPath, const std::string& path) {
    // Lives until the function returns or throws, so it also covers the clean-up below.
    const HeldSignals held;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) CannotCreate(windowsPath, std::strerror(errno));
    auto stream = std::make_unique<PosixFileStream>(fd, windowsPath);
    try {
        RegisterTemporaryFile(path);
    } catch (...) {
        // The file is not in the table, so no signal would remove it; it is closed and deleted
        // here while signals still wait.
        stream.reset();
        ::unlink(path.c_str());
        throw;
    }
    return stream;
}

std::unique_ptr<FileStream> OpenForWriting(const std::string& windowsPath, const std::string& path, FileOpenMode mode) {
    if (mode == FileOpenMode::CreateNew) return CreateTemporary(windowsPath, path);
    const auto existing = StatOf(path);
    if (existing && S_ISDIR(existing->st_mode)) CannotCreate(windowsPath, "is a directory");
    if (existing && !WritableByOwner(*existing)) CannotCreate(windowsPath, "read-only");
    // O_TRUNC empties the file at the moment it is opened, so the checks above have to come first.
    // O_APPEND makes the system place each write at the current end, wherever the position was.
    const int flags = mode == FileOpenMode::Append ? O_WRONLY | O_CREAT | O_APPEND : O_RDWR | O_CREAT | O_TRUNC;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) CannotCreate(windowsPath, std::strerror(errno));
    return std::make_unique<PosixFileStream>(fd, windowsPath);
}

std::vector<std::string> Entries(const std::string& windowsPath, bool directories) {
    std::vector<std::string> names;
    const auto path = PosixPathOf(windowsPath);
    if (!path) return names;
    DIR* dir = ::opendir(path->empty() ? "." : path->c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // An entry that cannot be examined, such as a link to a missing file, appears in neither
        // list. Whatever else is not a directory, pipes and devices included, counts as a file.
        const auto info = StatOf(*path + "/" + name);
        if (info && S_ISDIR(info->st_mode) == directories) names.push_back(name);
    }
    ::closedir(dir);
    // readdir gives no particular order; sorting by byte value makes the result repeatable, with
    // "B" before "a".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::optional<std::string> PosixPathOf(const std::string& windowsPath) {
    // Only the second character is looked at, so "C:\A" and "C:A" are both refused.
    if (windowsPath.size() >= 2 && windowsPath[1] == ':') return std::nullopt;
    std::string path = windowsPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::unique_ptr<FileStream> PosixFileSystem::Open(const std::string& windowsPath, FileOpenMode mode) {
    const auto path = PosixPathOf(windowsPath);
    if (mode != FileOpenMode::Read) {
        if (!path || path->empty()) CannotCreate(windowsPath, "no such path here");
        return OpenForWriting(windowsPath, *path, mode);
    }
    if (!path || path->empty()) throw EInOutError("Cannot open file " + windowsPath + ": no such path here");
    // open(2) accepts a directory for reading and only the later read would fail, so it is refused
    // here with a clear message.
    const auto info = StatOf(*path);
    if (info && S_ISDIR(info->st_mode)) throw EInOutError("Cannot open file " + windowsPath + ": is a directory");
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EInOutError("Cannot open file " + windowsPath + ": " + std::strerror(errno));
    return std::make_unique<PosixFileStream>(fd, windowsPath);
}

std::optional<int32_t> PosixFileSystem::GetAttributes(const std::string& windowsPath) {
    const auto path = PosixPathOf(windowsPath);
    if (!path || path->empty()) return std::nullopt;
    const auto info = StatOf(*path);
    if (!info) return std::nullopt;
    int32_t attributes = S_ISDIR(info->st_mode) ? kFileAttributeDirectory : kFileAttributeArchive;
    if (!WritableByOwner(*info)) attributes |= kFileAttributeReadOnly;
    return attributes;
}

// Only the read-only flag has an effect; other flags are ignored and do not make the call fail.
// Setting it turns mode 0664 into 0444, and clearing it then gives 0644: only the owner's write
// bit comes back, since nothing records what group and others had.
bool PosixFileSystem::SetAttributes(const std::string& windowsPath, int32_t attributes) {
    const auto path = PosixPathOf(windowsPath);
    if (!path) return false;
    const auto info = StatOf(*path);
    if (!info) return false;
    mode_t mode = info->st_mode & 07777;
    if ((attributes & kFileAttributeReadOnly) != 0)
        mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
    else
        mode |= S_IWUSR;
    // With nothing to change chmod is skipped, so the call succeeds even on a file whose mode this
    // process may not change.
    return mode == (info->st_mode & 07777) || ::chmod(path->c_str(), mode) == 0;
}

bool PosixFileSystem::CreateDirectory(const std::string& windowsPath) {
    const auto path = PosixPathOf(windowsPath);
    return path && !path->empty() && ::mkdir(path->c_str(), 0777) == 0;
}

bool PosixFileSystem::DeleteFile(const std::string& windowsPath) {
    const auto path = PosixPathOf(windowsPath);
    if (!path) return false;
    const auto info = StatOf(*path);
    // unlink asks for write permission on the directory, not on the file, so a read-only file
    // would vanish without this check.
    if (!info || S_ISDIR(info->st_mode) || !WritableByOwner(*info)) return false;
    if (::unlink(path->c_str()) != 0) return false;
    // Done only after the file is gone: after a failed unlink it stays registered and a signal can
    // still remove it. For a file that never was temporary this does nothing.
    ForgetTemporaryFile(*path);
    return true;
}

bool PosixFileSystem::MoveFile(const std::string& from, const std::string& to) {
    const auto source = PosixPathOf(from);
    const auto target = PosixPathOf(to);
    if (!source || !target) return false;
    struct stat info {};
    // lstat looks at the name itself, so even a symbolic link that leads nowhere counts as an
    // existing target.
    if (::lstat(target->c_str(), &info) == 0) return false;  // never replaces
    // rename does not cross file systems; such a move answers false and the source stays in place
    // and registered.
    if (::rename(source->c_str(), target->c_str()) != 0) return false;
    ForgetTemporaryFile(*source);
    return true;
}

bool PosixFileSystem::MoveFileReplacing(const std::string& from, const std::string& to) {
    const auto source = PosixPathOf(from);
    const auto target = PosixPathOf(to);
    if (!source || !target) return false;
    // rename() replaces in one step; a read-only or directory target is refused as on Windows.
    struct stat info {};
    if (::lstat(target->c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || !WritableByOwner(info))) return false;
    if (::rename(source->c_str(), target->c_str()) != 0) return false;
    ForgetTemporaryFile(*source);  // renamed first: a signal in between finds the temporary name gone
    return true;
}

std::optional<uint32_t> PosixFileSystem::GetDosDateTime(const std::string& windowsPath) {
    const auto path = PosixPathOf(windowsPath);
    if (!path) return std::nullopt;
    const auto info = StatOf(*path);
    if (!info) return std::nullopt;
    return DosDateTimeFromTime(info->st_mtime);
}

double PosixFileSystem::DriveFreeSpace(int drive) {
    if (drive != 0) return -1.0;
    struct statvfs info {};
    if (::statvfs(".", &info) != 0) return -1.0;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 4096 * 2,000,000 is
    // 8,192,000,000 bytes, more than 32 bits hold, hence the double.
    return static_cast<double>(info.f_frsize) * static_cast<double>(info.f_bavail);
}

std::vector<std::string> PosixFileSystem::SubDirectories(const std::string& path) { return Entries(path, true); }

std::vector<std::string> PosixFileSystem::Files(const std::string& path) { return Entries(path, false); }

uint32_t DosDateTimeFromTime(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    // A time with no local time at all lies billions of years away, before 1980 or after 2107.
    if (::localtime_r(&t, &local) == nullptr) return seconds < 0 ? kFirstDosDateTime : kLastDosDateTime;
    // struct tm counts years from 1900 and months from 0.
    return DosDateTimeOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec);
}

// Unpacks the fields from the top bits down: 0x586F53C4 holds year 44, month 3, day 15, 10 hours,
// 30 minutes and 4 two-second units, which is 2024-03-15 10:30:08. Fields out of range are not
// rejected, because mktime carries them over: 0 has month 0 and day 0 and becomes 1979-11-30.
int64_t TimeFromDosDateTime(uint32_t dosDateTime) {
    struct tm local {};
    // The field counts from 1980 and tm_year from 1900, so 44 becomes 124.
    local.tm_year = static_cast<int>((dosDateTime >> 25) & 0x7F) + 80;
    local.tm_mon = static_cast<int>((dosDateTime >> 21) & 0x0F) - 1;
    local.tm_mday = static_cast<int>((dosDateTime >> 16) & 0x1F);
    local.tm_hour = static_cast<int>((dosDateTime >> 11) & 0x1F);
    local.tm_min = static_cast<int>((dosDateTime >> 5) & 0x3F);
    local.tm_sec = static_cast<int>(dosDateTime & 0x1F) * 2;
    // Lets mktime decide whether daylight saving time applied on that date; a fixed 0 would shift
    // summer times by an hour.
    local.tm_isdst = -1;
    return static_cast<int64_t>(::mktime(&local));
}

}  // namespace sp

#pragma once
// A simulated Windows file system in memory, for tests: drives with letters, names compared without
// regard to the case of a to z, backslash paths (also "\NAME" on the current drive and relative names
// under the current directory), attributes, last-write times, free space per drive, and the sharing
// rules of open files. A fresh instance has drive C: with "C:\WINDOWS", C: as the current drive and
// "C:\" as the current directory.
//
// Rules that mirror the real system:
// - A read-only file cannot be opened for writing or deleted; a file with the hidden or system bit
//   cannot be replaced by a create (its attributes would have to be given again).
// - A file opened CreateExclusive shares with no one: while it is open every other open fails, and an
//   open file of any mode cannot be created anew, deleted or moved. Readers share with readers and with
//   one appending writer.
// - CreateNew opens as CreateExclusive does, and fails when anything is at the path; the file has
//   kTemporaryFileMark until its time is set.
// - Creating a file needs its directory to exist; a new file has the archive attribute.
// - Writing beyond a drive's free space writes only what fits (the stream then reports a short write).
// - A file replaced by a move must not be read-only, a directory or open.
// - A last-write time set through a handle outlasts later writes through that handle.
// - Reparse points (directory junctions, symbolic links to files) are followed by every operation, except
//   that the attributes of one are its own (with kFileAttributeReparsePoint) and RemoveThroughHandle
//   opens it rather than what it leads to.
#include <memory>
#include <optional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Removal.h"
#include "platform/sim/SimDriveState.h"

namespace sp {

class SimFileSystem : public FileSystem {
public:
    static constexpr double kDefaultFreeSpace = 8.0 * 1024 * 1024 * 1024;  // 8 GB
    static constexpr uint32_t kDefaultNow = 0x58210000;                     // 2024-01-01 00:00:00

    SimFileSystem();

    std::unique_ptr<FileStream> Open(const std::string& path, FileOpenMode mode) override;
    std::optional<int32_t> GetAttributes(const std::string& path) override;
    bool SetAttributes(const std::string& path, int32_t attributes) override;
    bool CreateDirectory(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    bool MoveFile(const std::string& from, const std::string& to) override;
    bool MoveFileReplacing(const std::string& from, const std::string& to) override;
    std::optional<uint32_t> GetDosDateTime(const std::string& path) override;
    double DriveFreeSpace(int drive) override;
    char CurrentDrive() override;
    std::vector<std::string> Drives() override;
    std::vector<std::string> SubDirectories(const std::string& path) override;
    std::vector<std::string> Files(const std::string& path) override;
    std::string WindowsDirectory() override;
    std::string FolderFinalPath(const std::string& folder) override { return FinalPath(folder); }

    // ---- Setting up a scene and looking at it afterwards (tests) ----

    // Adds an empty drive (no effect when it exists).
    void AddDrive(char letter, double freeBytes = kDefaultFreeSpace);
    void SetFreeSpace(char letter, double freeBytes);
    double FreeSpace(char letter) const;
    // Makes the free-space query of the drive fail (DriveFreeSpace answers -1.0).
    void SetFreeSpaceQueryFails(char letter, bool fails);
    // How many free-space queries were made.
    int FreeSpaceQueries() const { return state_->freeSpaceQueries; }
    void SetCurrentDrive(char letter);
    // Makes an existing directory the current one (its drive becomes the current drive).
    bool SetCurrentDirectory(const std::string& path);
    // Sets the Windows directory (without trailing backslash), creating it.
    void SetWindowsDirectory(const std::string& path);
    // The time that writes give a file, as a packed DOS date and time.
    void SetNow(uint32_t dosDateTime) { state_->now = dosDateTime; }
    uint32_t Now() const { return state_->now; }

    // Creates every missing directory of path; false when one cannot be created.
    bool MakeDirectories(const std::string& path);
    // Writes a file with its directories, replacing one that is there whatever its attributes.
    void PutFile(const std::string& path, const std::vector<uint8_t>& bytes,
                 int32_t attributes = kFileAttributeArchive);
    void PutFile(const std::string& path, const std::string& text, int32_t attributes = kFileAttributeArchive);
    // A file's bytes or text; nothing when there is no such file.
    std::optional<std::vector<uint8_t>> FileBytes(const std::string& path) const;
    std::optional<std::string> FileText(const std::string& path) const;
    // Full paths of every file of every drive, in order ("C:\A\B.TXT").
    std::vector<std::string> AllFiles() const;
    // The full form of a path ("c:/a/../B" -> "c:\B" with the drive upper-cased), or "" when invalid.
    std::string FullPath(const std::string& path) const;
    // How many streams opened by this file system are still open.
    int OpenStreams() const { return state_->openStreams; }

    // ---- Reparse points and removal through one handle ----

    // Makes a directory junction at path (its parent must exist, the path must be free) that leads to the
    // full path target, which need not exist; false when it cannot be made.
    bool MakeJunction(const std::string& path, const std::string& target);
    // The same for a symbolic link that stands for a file.
    bool MakeFileLink(const std::string& path, const std::string& target);
    // The path that path really names once every reparse point on the way (and at its end, with
    // followLast) is followed, names as stored; "" when it does not exist.
    std::string FinalPath(const std::string& path, bool followLast = true) const;
    // What the system does for an open with FILE_FLAG_OPEN_REPARSE_POINT, a check of the handle and a
    // delete through it (see platform/Removal.h): removes the file (directory false) or the empty
    // directory base\relative unless it is a reparse point, is reached through one below base, or is of
    // the other kind. A file that is open, or a directory that is a current directory, is in use (Failed).
    // The handle's path is checked against heldBase, the final path base had when it was held, when one
    // is given, and otherwise against the one base has now.
    RemovalResult RemoveThroughHandle(const std::string& base, const std::string& relative, bool directory,
                                      const std::optional<std::string>& heldBase = std::nullopt);

private:
    std::shared_ptr<SimNode> FindNode(const std::string& path) const;
    std::unique_ptr<FileStream> OpenExisting(const SimPath& path, const std::shared_ptr<SimNode>& node,
                                             FileOpenMode mode);
    std::unique_ptr<FileStream> CreateNew(const SimPath& path, FileOpenMode mode);
    bool MakeReparsePoint(const std::string& path, const std::string& target, bool directory);

    std::shared_ptr<SimDriveState> state_;
};

}  // namespace sp

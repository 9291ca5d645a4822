#include "platform/win32/Win32FileSystem.h"

#include <algorithm>

#include "base/PlatformErrors.h"
#include "platform/win32/Win32FileStream.h"
#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32LocalTime.h"

namespace sp {
namespace {

std::string LastErrorText() {
    char* text = nullptr;
    // Windows allocates the buffer, which is why it is freed with LocalFree; ignoring inserts
    // keeps placeholders such as %1 from being looked up in arguments that are not passed.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, GetLastError(), 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string result = length != 0 && text != nullptr ? std::string(text, length) : std::string("error");
    if (text != nullptr) LocalFree(text);
    // Drops the closing full stop and line break, so that the text fits at the end of a message.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == '.'))
        result.pop_back();
    return result;
}

std::vector<std::string> Entries(const std::string& path, bool directories) {
    std::vector<std::string> names;
    std::string pattern = path;
    if (!pattern.empty() && !EndsInBackslash(pattern) && pattern.back() != ':') pattern += '\\';
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((pattern + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const bool isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isDirectory == directories) names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

}  // namespace

std::unique_ptr<FileStream> Win32FileSystem::Open(const std::string& path, FileOpenMode mode) {
    DWORD access = GENERIC_READ;
    DWORD share = FILE_SHARE_READ;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
        case FileOpenMode::Read: break;
        case FileOpenMode::CreateExclusive:
            access = GENERIC_READ | GENERIC_WRITE;
            share = 0;
            disposition = CREATE_ALWAYS;
            break;
        case FileOpenMode::CreateNew:
            // DELETE: a temporary file is renamed into its target's place while it is open.
            access = GENERIC_READ | GENERIC_WRITE | DELETE;
            share = 0;
            disposition = CREATE_NEW;
            break;
        case FileOpenMode::Append:
            access = GENERIC_WRITE;
            disposition = OPEN_ALWAYS;
            break;
    }
    const DWORD attributes = mode == FileOpenMode::CreateNew ? kTemporaryFileMark : FILE_ATTRIBUTE_NORMAL;
    const HANDLE handle = CreateFileA(path.c_str(), access, share, nullptr, disposition, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const std::string reason = LastErrorText();
        if (mode == FileOpenMode::Read) throw EInOutError("Cannot open file " + path + ": " + reason);
        throw EFCreateError("Cannot create file " + path + ": " + reason);
    }
    return std::make_unique<Win32FileStream>(handle, path, mode);
}

std::optional<int32_t> Win32FileSystem::GetAttributes(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return static_cast<int32_t>(attributes);
}

bool Win32FileSystem::SetAttributes(const std::string& path, int32_t attributes) {
    return SetFileAttributesA(path.c_str(), static_cast<DWORD>(attributes)) != 0;
}

bool Win32FileSystem::CreateDirectory(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

bool Win32FileSystem::DeleteFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool Win32FileSystem::MoveFile(const std::string& from, const std::string& to) {
    // Fails when the target file exists, unlike MoveFileReplacing.
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}

// MoveFileEx replaces the target in one rename; Windows refuses a read-only target (access denied) and one
// that is open, leaving it as it was. Wine's MoveFileEx replaces a read-only target all the same, so a
// file that is there is looked at first: the rename is tried without replacing (no file there: done in
// that one call), and only a target that is not read-only is replaced. Write-through: the rename is on
// the disk when the call returns.
bool Win32FileSystem::MoveFileReplacing(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return false;
    const DWORD attributes = GetFileAttributesA(to.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::optional<uint32_t> Win32FileSystem::GetDosDateTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    FILETIME local;
    WORD date = 0;
    WORD time = 0;
    if (!LocalFileTimeOf(data.ftLastWriteTime, local) || !FileTimeToDosDateTime(&local, &date, &time))
        return std::nullopt;
    return static_cast<uint32_t>(date) << 16 | time;
}

double Win32FileSystem::DriveFreeSpace(int drive) {
    // Drive 0 is the current one, 1 is A and 3 is C ('A' + 3 - 1); the range is tested before the
    // root is used.
    const std::string root = drive == 0 ? std::string() : std::string{static_cast<char>('A' + drive - 1), ':', '\\'};
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
    if (drive < 0 || drive > 26 ||
        !GetDiskFreeSpaceA(drive == 0 ? nullptr : root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &totalClusters))
        return -1.0;
    // Multiplied as doubles because 32 bits would overflow: 512 * 8 * 2000000 is 8192000000.
    return static_cast<double>(bytesPerSector) * static_cast<double>(sectorsPerCluster) *
           static_cast<double>(freeClusters);
}

char Win32FileSystem::CurrentDrive() {
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    // A network path has no drive letter, and a length above MAX_PATH is the size wanted, not text
    // in the buffer; both fall back to C.
    if (length < 2 || length > MAX_PATH || buffer[1] != ':') return 'C';
    const char letter = buffer[0];
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

std::vector<std::string> Win32FileSystem::Drives() {
    std::vector<std::string> roots;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i)
        if ((mask & (1u << i)) != 0) roots.push_back(std::string{static_cast<char>('A' + i), ':', '\\'});
    return roots;
}

std::vector<std::string> Win32FileSystem::SubDirectories(const std::string& path) { return Entries(path, true); }

std::vector<std::string> Win32FileSystem::Files(const std::string& path) { return Entries(path, false); }

std::string Win32FileSystem::WindowsDirectory() {
    char buffer[MAX_PATH + 1] = {};
    const UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
    std::string directory(buffer, length <= MAX_PATH ? length : 0);
    if (directory.size() > 3 && EndsInBackslash(directory)) directory.pop_back();
    return directory;
}

std::string Win32FileSystem::FolderFinalPath(const std::string& folder) {
    const Win32Handle handle(CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    char path[4 * MAX_PATH];
    // (On a handle that did not open, the call fails.) "\\?\C:\..." for a folder on a drive; a path of
    // no drive is no drive's root or Windows folder, so network paths are not mapped as Win32FinalPath
    // maps them for the uninstaller.
    const DWORD length = GetFinalPathNameByHandleA(handle.Get(), path, sizeof path, VOLUME_NAME_DOS);
    return length > 4 && length < sizeof path ? std::string(path + 4, length - 4) : std::string();
}

}  // namespace sp

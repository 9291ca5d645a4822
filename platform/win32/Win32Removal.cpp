#include "platform/win32/Win32Removal.h"

#include <memory>
#include <type_traits>

#include "platform/FileSystem.h"
#include "platform/win32/Win32AnsiText.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32FinalPath.h"
#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32RegistryRoot.h"

namespace sp {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// An open registry key, closed when it goes.
struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using OpenedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// Whether two paths name the same object: compared as NTFS compares names, the case of every letter
// folded, not only of a to z.
bool SamePath(const std::string& a, const std::string& b) {
    const std::wstring wideA = WideFromAnsi(a);
    const std::wstring wideB = WideFromAnsi(b);
    return CompareStringOrdinal(wideA.c_str(), static_cast<int>(wideA.size()), wideB.c_str(),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

RemovalResult OpenFailure() {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? RemovalResult::Missing
                                                                          : RemovalResult::Failed;
}

// The folder's final path, without a trailing backslash but for a drive's root ("C:\"), or what stands
// in the way: Missing when there is nothing at base; Failed when it cannot be opened, is no directory, or
// the system cannot tell its path.
struct ResolvedFolder {
    std::string path;  // "" on failure
    RemovalResult failure = RemovalResult::Failed;
};

ResolvedFolder ResolveFolder(const std::string& base) {
    const Win32Handle folder(CreateFileA(base.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.Valid()) return {"", OpenFailure()};
    FILE_BASIC_INFO info{};
    if (!GetFileInformationByHandleEx(folder.Get(), FileBasicInfo, &info, sizeof info) ||
        (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return {};
    std::string path = FinalPath(folder.Get());
    DropTrailingBackslashes(path, 3);
    return {path};
}

// The one-handle removal: open without following a reparse point at the end, check the handle's
// attributes and its path against the folder's (heldBase, else the one base resolves to now), then mark
// it for deletion (done when the handle closes).
RemovalResult RemoveThroughHandle(const std::string& base, const std::optional<std::string>& heldBase,
                                  const std::string& relative, bool directory) {
    const ResolvedFolder resolved = heldBase ? ResolvedFolder{*heldBase} : ResolveFolder(base);
    if (resolved.path.empty()) return resolved.failure;
    const std::string& baseFinal = resolved.path;
    const std::string path = relative.empty() ? base : base + "\\" + relative;
    const Win32Handle target(CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                         kShareAll, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!target.Valid()) return OpenFailure();

    FILE_BASIC_INFO info{};
    if (!GetFileInformationByHandleEx(target.Get(), FileBasicInfo, &info, sizeof info)) return RemovalResult::Failed;
    const DWORD attributes = info.FileAttributes;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return RemovalResult::Refused;
    if (((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != directory) return RemovalResult::Refused;
    const std::string expected =
        relative.empty() ? baseFinal : baseFinal + (EndsInBackslash(baseFinal) ? "" : "\\") + relative;
    if (!SamePath(FinalPath(target.Get()), expected)) return RemovalResult::Refused;

    // A read-only file cannot be marked for deletion: the attribute goes first, through the same handle.
    FILE_BASIC_INFO cleared{};  // times of zero stay as they are
    const bool readOnly = !directory && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) {
        cleared.FileAttributes = attributes & ~FILE_ATTRIBUTE_READONLY;
        if (cleared.FileAttributes == 0) cleared.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        if (!SetFileInformationByHandle(target.Get(), FileBasicInfo, &cleared, sizeof cleared))
            return RemovalResult::Failed;
    }
    // Its one member, DeleteFile, is renamed by <windows.h>'s macro of that name: set it by position.
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (SetFileInformationByHandle(target.Get(), FileDispositionInfo, &disposition, sizeof disposition))
        return RemovalResult::Removed;
    const DWORD error = GetLastError();
    if (readOnly) {
        FILE_BASIC_INFO restored{};
        restored.FileAttributes = attributes;
        SetFileInformationByHandle(target.Get(), FileBasicInfo, &restored, sizeof restored);
    }
    return error == ERROR_DIR_NOT_EMPTY ? RemovalResult::NotEmpty : RemovalResult::Failed;
}

}  // namespace

bool Win32Removal::HoldFolder(const std::string& base) {
    const ResolvedFolder resolved = ResolveFolder(base);
    if (resolved.path.empty()) return false;
    const std::string key = AsciiUpper(base);
    for (auto& [held, path] : held_) {
        if (held == key) {
            path = resolved.path;
            return true;
        }
    }
    held_.emplace_back(key, resolved.path);
    return true;
}

std::optional<std::string> Win32Removal::HeldPath(const std::string& base) const {
    const std::string key = AsciiUpper(base);
    for (const auto& [held, path] : held_)
        if (held == key) return path;
    return std::nullopt;
}

std::optional<std::vector<std::string>> Win32Removal::SubKeyNames(RegistryView view, RegistryRoot root,
                                                                  const std::string& path) {
    HKEY opened = nullptr;
    const LONG open =
        RegOpenKeyExA(Win32RootKey(root), path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | Win32ViewAccess(view), &opened);
    if (open == ERROR_FILE_NOT_FOUND || open == ERROR_PATH_NOT_FOUND) return std::vector<std::string>{};
    if (open != ERROR_SUCCESS) return std::nullopt;
    const OpenedKey key(opened);
    std::vector<std::string> names;
    char name[512];  // the longest key name the system allows (255 characters, two bytes each at most)
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name;
        const LONG status = RegEnumKeyExA(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA) continue;  // longer than any name the setup writes
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) return std::nullopt;
        names.emplace_back(name, length);
    }
    return names;
}

// RegDeleteKeyExA refuses a key that has subkeys, which is what the uninstaller wants: it removes only
// keys it knows the whole of.
bool Win32Removal::DeleteRegistryKey(RegistryView view, RegistryRoot root, const std::string& path) {
    return RegDeleteKeyExA(Win32RootKey(root), path.c_str(), Win32ViewAccess(view), 0) == ERROR_SUCCESS;
}

RemovalResult Win32Removal::RemoveFile(const std::string& base, const std::string& relative) {
    return RemoveThroughHandle(base, HeldPath(base), relative, false);
}

RemovalResult Win32Removal::RemoveEmptyDirectory(const std::string& base, const std::string& relative) {
    return RemoveThroughHandle(base, HeldPath(base), relative, true);
}

}  // namespace sp

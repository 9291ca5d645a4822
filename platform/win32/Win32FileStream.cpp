#include "platform/win32/Win32FileStream.h"

#include <vector>

#include "base/PlatformErrors.h"
#include "platform/win32/Win32LocalTime.h"

namespace sp {

Win32FileStream::Win32FileStream(HANDLE handle, std::string path, FileOpenMode mode)
    : handle_(handle), path_(std::move(path)), mode_(mode) {}

Win32FileStream::~Win32FileStream() { CloseHandle(handle_); }

int32_t Win32FileStream::Read(void* buffer, int32_t count) {
    if (count <= 0) return 0;
    DWORD read = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(count), &read, nullptr)) throw EReadError();
    return static_cast<int32_t>(read);
}

int32_t Win32FileStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) return 0;
    if (mode_ == FileOpenMode::Append) Seek(0, SeekOrigin::End);
    DWORD written = 0;
    if (!WriteFile(handle_, buffer, static_cast<DWORD>(count), &written, nullptr)) {
        NoteFailure();
        return 0;
    }
    return static_cast<int32_t>(written);
}

int64_t Win32FileStream::Seek(int64_t offset, SeekOrigin origin) {
    const DWORD method = origin == SeekOrigin::Begin ? FILE_BEGIN : origin == SeekOrigin::Current ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER at;
    if (!SetFilePointerEx(handle_, distance, &at, method)) throw EInOutError("Cannot seek in " + path_);
    return at.QuadPart;
}

bool Win32FileStream::SetDosDateTime(uint32_t dosDateTime) {
    FILETIME local;
    FILETIME utc;
    if (!DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16), static_cast<WORD>(dosDateTime), &local))
        return false;
    if (!UtcFileTimeOf(local, utc)) return false;
    // Times of zero and attributes of zero are left as they are.
    FILE_BASIC_INFO info{};
    info.LastWriteTime.LowPart = utc.dwLowDateTime;
    info.LastWriteTime.HighPart = static_cast<LONG>(utc.dwHighDateTime);
    if (mode_ == FileOpenMode::CreateNew) info.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    return SetFileInformationByHandle(handle_, FileBasicInfo, &info, sizeof info) != 0;
}

// WriteFile hands every write to the system at once: there is nothing to push.
void Win32FileStream::Flush() {}

void Win32FileStream::Sync() {
    if (FlushFileBuffers(handle_)) return;
    NoteFailure();
    throw EWriteError();
}

std::optional<bool> Win32FileStream::TakePlaceOf(const std::string& target) {
    const int units = MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, nullptr, 0);
    if (units <= 0) return std::nullopt;
    // FILE_RENAME_INFO ends in the name, NUL included.
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + static_cast<size_t>(units) * sizeof(WCHAR));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(units - 1) * sizeof(WCHAR);
    MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, rename->FileName, units);
    if (SetFileInformationByHandle(handle_, FileRenameInfo, rename, static_cast<DWORD>(buffer.size()))) {
        path_ = target;
        return true;
    }
    const DWORD error = GetLastError();
    // A system or file system that renames no open file: the caller moves it by name instead.
    if (error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_CALL_NOT_IMPLEMENTED ||
        error == ERROR_INVALID_FUNCTION)
        return std::nullopt;
    return false;
}

void Win32FileStream::NoteFailure() {
    // Must be read before another Windows call replaces it.
    const DWORD error = GetLastError();
    outOfSpace_ = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

}  // namespace sp

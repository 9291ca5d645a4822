/*
 * Puts a FaultPlan in front of a file system and the streams it opens. Each call that can fail
 * asks the plan first, which also counts and traces it, and goes on to the wrapped object only
 * when the plan lets it pass. The file system and its streams share one plan, so a crash point
 * counts opens, writes and moves in a single sequence. Queries and seeks skip the plan and still
 * work after a planned crash, so a test can look at what was left.
 */
#include "platform/sim/FaultyFileSystem.h"

#include <utility>

#include "base/PlatformErrors.h"

namespace sp::sim {

namespace {

std::string MoveSubject(const std::string& from, const std::string& to) { return from + " -> " + to; }

}  // namespace

// The path only labels trace entries and stays the one given at opening, even if the file is moved
// later.
FaultyFileStream::FaultyFileStream(std::unique_ptr<FileStream> inner, FaultPlan& plan, std::string path)
    : inner_(std::move(inner)), plan_(plan), path_(std::move(path)) {}

int32_t FaultyFileStream::Read(void* buffer, int32_t count) {
    if (plan_.Fails(kFaultRead, path_)) throw EReadError();
    return inner_->Read(buffer, count);
}

int32_t FaultyFileStream::Write(const void* buffer, int32_t count) {
    // Looks like a write that took no bytes; the wrapped stream is not touched, so its position
    // and contents stay as they were.
    if (plan_.Fails(kFaultWrite, path_)) return 0;
    return inner_->Write(buffer, count);
}

int64_t FaultyFileStream::Seek(int64_t offset, SeekOrigin origin) { return inner_->Seek(offset, origin); }

bool FaultyFileStream::SetDosDateTime(uint32_t dosDateTime) {
    if (plan_.Fails(kFaultSetTime, path_)) return false;
    return inner_->SetDosDateTime(dosDateTime);
}

void FaultyFileStream::Flush() {
    if (plan_.Fails(kFaultFlush, path_)) throw EWriteError();
    inner_->Flush();
}

void FaultyFileStream::Sync() {
    // Shares its op with Flush: one Flush followed by one Sync counts as two calls, and
    // FailNth(kFaultFlush, 2) hits the Sync.
    if (plan_.Fails(kFaultFlush, path_)) throw EWriteError();
    inner_->Sync();
}

bool FaultyFileStream::OutOfSpace() const { return inner_->OutOfSpace(); }

std::unique_ptr<FileStream> FaultyFileSystem::Open(const std::string& path, FileOpenMode mode) {
    // Every mode other than Read counts as a create, even when the file already exists.
    if (mode == FileOpenMode::Read) {
        if (plan_.Fails(kFaultOpenRead, path)) throw EInOutError("Cannot open file " + path + ": injected fault");
    } else if (plan_.Fails(kFaultCreate, path)) {
        throw EFCreateError("Cannot create file " + path + ": injected fault");
    }
    // A failure of the wrapped open passes through as its own exception; the plan has then counted
    // the call but not as one it failed.
    return std::make_unique<FaultyFileStream>(inner_.Open(path, mode), plan_, path);
}

bool FaultyFileSystem::SetAttributes(const std::string& path, int32_t attributes) {
    // The order matters here and in the calls below: Fails comes first so that the call is
    // counted, and && keeps a failed one from the wrapped file system. A false from the wrapped
    // one looks the same to the caller, but the trace marks only planned failures with "fail".
    return !plan_.Fails(kFaultSetAttributes, path) && inner_.SetAttributes(path, attributes);
}

bool FaultyFileSystem::CreateDirectory(const std::string& path) {
    return !plan_.Fails(kFaultMakeDirectory, path) && inner_.CreateDirectory(path);
}

bool FaultyFileSystem::DeleteFile(const std::string& path) {
    return !plan_.Fails(kFaultDelete, path) && inner_.DeleteFile(path);
}

bool FaultyFileSystem::MoveFile(const std::string& from, const std::string& to) {
    return !plan_.Fails(kFaultMove, MoveSubject(from, to)) && inner_.MoveFile(from, to);
}

bool FaultyFileSystem::MoveFileReplacing(const std::string& from, const std::string& to) {
    return !plan_.Fails(kFaultMove, MoveSubject(from, to)) && inner_.MoveFileReplacing(from, to);
}

std::optional<int32_t> FaultyFileSystem::GetAttributes(const std::string& path) { return inner_.GetAttributes(path); }

std::optional<uint32_t> FaultyFileSystem::GetDosDateTime(const std::string& path) {
    return inner_.GetDosDateTime(path);
}

double FaultyFileSystem::DriveFreeSpace(int drive) { return inner_.DriveFreeSpace(drive); }

char FaultyFileSystem::CurrentDrive() { return inner_.CurrentDrive(); }

std::vector<std::string> FaultyFileSystem::Drives() { return inner_.Drives(); }

std::vector<std::string> FaultyFileSystem::SubDirectories(const std::string& path) {
    return inner_.SubDirectories(path);
}

std::vector<std::string> FaultyFileSystem::Files(const std::string& path) { return inner_.Files(path); }

std::string FaultyFileSystem::WindowsDirectory() { return inner_.WindowsDirectory(); }

}  // namespace sp::sim

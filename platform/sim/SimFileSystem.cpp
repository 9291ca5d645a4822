/*
 * Runs a small Windows-like file system in memory, with drives, attributes, sharing rules, free
 * space and links. Calls that take a path parse it against the current directory, look the node up
 * in the shared drive state and then check or change it. Opening a file hands that state to a
 * stream, whose marks on the node decide what later opens, moves and deletes may do. Names are
 * matched by SimKey, so case does not count for a to z. Open and PutFile report a refusal by
 * throwing, while the other file operations answer with false, an empty value or a RemovalResult.
 */
#include "platform/sim/SimFileSystem.h"

#include <cctype>
#include <functional>

#include "base/PlatformErrors.h"
#include "platform/sim/SimFileStream.h"

namespace sp {
namespace {

// SetAttributes drops every other bit. Windows' normal attribute, 0x80, is thus stored as 0, which
// GetAttributes turns back into normal for a file.
constexpr int32_t kSettableAttributes = kFileAttributeReadOnly | kFileAttributeHidden | kFileAttributeSystem |
                                        kFileAttributeArchive | 0x100 /* temporary */ | 0x2000 /* not indexed */;

std::shared_ptr<SimNode> NewDirectory(const std::string& name, uint32_t now) {
    auto node = std::make_shared<SimNode>();
    node->directory = true;
    node->name = name;
    node->dosDateTime = now;
    return node;
}

char DriveLetter(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

// Being noreturn, it lets callers use the parsed path or node straight after the check. It serves
// the modes that create or append; CannotOpen serves Read.
[[noreturn]] void CannotCreate(const std::string& path, const char* reason) {
    throw EFCreateError("Cannot create file " + path + ": " + reason);
}

[[noreturn]] void CannotOpen(const std::string& path, const char* reason) {
    throw EInOutError("Cannot open file " + path + ": " + reason);
}

}  // namespace

// The order matters: AddDrive stamps the root with the time, and SetWindowsDirectory makes its
// folders on a drive that must already exist.
SimFileSystem::SimFileSystem() : state_(std::make_shared<SimDriveState>()) {
    state_->now = kDefaultNow;
    AddDrive('C');
    state_->currentDirectory.drive = 'C';
    SetWindowsDirectory("C:\\WINDOWS");
}

std::shared_ptr<SimNode> SimFileSystem::FindNode(const std::string& path) const {
    const auto parsed = state_->Parse(path);
    return parsed ? state_->Find(*parsed) : nullptr;
}

// ---- FileSystem ----

std::unique_ptr<FileStream> SimFileSystem::Open(const std::string& path, FileOpenMode mode) {
    const auto parsed = state_->Parse(path);
    if (!parsed || parsed->IsRoot()) {
        if (mode == FileOpenMode::Read) CannotOpen(path, "invalid name");
        CannotCreate(path, "invalid name");
    }
    if (const auto node = state_->Find(*parsed)) {
        if (mode == FileOpenMode::CreateNew) CannotCreate(path, "file exists");
        return OpenExisting(*parsed, node, mode);
    }
    if (mode == FileOpenMode::Read) CannotOpen(path, "file not found");
    return CreateNew(*parsed, mode);
}

std::unique_ptr<FileStream> SimFileSystem::OpenExisting(const SimPath& path, const std::shared_ptr<SimNode>& shared,
                                                        FileOpenMode mode) {
    const std::string text = path.Text();
    SimNode& node = *shared;
    if (mode == FileOpenMode::Read) {
        if (node.directory) CannotOpen(text, "access denied");
        if (node.exclusive) CannotOpen(text, "sharing violation");
        return std::make_unique<SimFileStream>(state_, path.drive, shared, SimAccess::Read);
    }
    if (node.directory || (node.attributes & kFileAttributeReadOnly) != 0) CannotCreate(text, "access denied");
    // Starting over needs the file to itself: one open reader is enough to refuse. Hidden and
    // system files are refused too, as Windows does when the creator does not name those
    // attributes.
    if (mode == FileOpenMode::CreateExclusive) {
        if (node.InUse()) CannotCreate(text, "sharing violation");
        if ((node.attributes & (kFileAttributeHidden | kFileAttributeSystem)) != 0) CannotCreate(text, "access denied");
        state_->Resize(path.drive, node, 0);
        node.attributes = kFileAttributeArchive;
        node.dosDateTime = state_->now;
        return std::make_unique<SimFileStream>(state_, path.drive, shared, SimAccess::Exclusive);
    }
    if (node.exclusive || node.writers > 0) CannotCreate(text, "sharing violation");
    return std::make_unique<SimFileStream>(state_, path.drive, shared, SimAccess::Append);
}

// The entry goes into the parent directory at once with no bytes, so creating costs no free space
// until something is written. CreateNew and CreateExclusive both get an exclusive handle, but only
// CreateNew marks the file as temporary; Append gets an appending handle, which lets readers in.
std::unique_ptr<FileStream> SimFileSystem::CreateNew(const SimPath& path, FileOpenMode mode) {
    const auto parent = state_->Find(path.Parent());
    if (!parent || !parent->directory) CannotCreate(path.Text(), "path not found");
    auto node = std::make_shared<SimNode>();
    node->name = path.Name();
    const bool temporary = mode == FileOpenMode::CreateNew;
    node->attributes = temporary ? kFileAttributeArchive | kTemporaryFileMark : kFileAttributeArchive;
    node->dosDateTime = state_->now;
    parent->children[SimKey(node->name)] = node;
    const auto access = mode == FileOpenMode::Append ? SimAccess::Append : SimAccess::Exclusive;
    return std::make_unique<SimFileStream>(state_, path.drive, node, access, temporary);
}

std::optional<int32_t> SimFileSystem::GetAttributes(const std::string& path) {
    const auto parsed = state_->Parse(path);
    // A link at the end is described itself and not followed, so a link whose target is gone still
    // has attributes.
    const auto found = parsed ? state_->Resolve(*parsed, false) : std::nullopt;
    if (!found) return std::nullopt;
    const auto& node = found->node;
    const int32_t reparse = node->IsReparsePoint() ? kFileAttributeReparsePoint : 0;
    if (node->directory) return kFileAttributeDirectory | reparse | node->attributes;
    if (reparse != 0) return reparse | node->attributes;
    return node->attributes == 0 ? kFileAttributeNormal : node->attributes;
}

bool SimFileSystem::SetAttributes(const std::string& path, int32_t attributes) {
    const auto node = FindNode(path);
    if (!node) return false;
    node->attributes = attributes & kSettableAttributes;
    return true;
}

bool SimFileSystem::CreateDirectory(const std::string& path) {
    const auto parsed = state_->Parse(path);
    // The last name is looked up without following it, so a link that leads nowhere still counts
    // as taken.
    if (!parsed || parsed->IsRoot() || state_->Resolve(*parsed, false)) return false;
    const auto parent = state_->Find(parsed->Parent());
    if (!parent || !parent->directory) return false;
    parent->children[SimKey(parsed->Name())] = NewDirectory(parsed->Name(), state_->now);
    return true;
}

bool SimFileSystem::DeleteFile(const std::string& path) {
    const auto parsed = state_->Parse(path);
    if (!parsed || parsed->IsRoot()) return false;
    const auto node = state_->Find(*parsed);
    if (!node || node->directory || node->InUse() || (node->attributes & kFileAttributeReadOnly) != 0) return false;
    // Erasing the entry alone would leave the drive's free space too small.
    state_->Resize(parsed->drive, *node, 0);
    state_->Find(parsed->Parent())->children.erase(SimKey(parsed->Name()));
    return true;
}

bool SimFileSystem::MoveFile(const std::string& from, const std::string& to) {
    const auto source = state_->Parse(from);
    const auto target = state_->Parse(to);
    if (!source || !target || source->IsRoot() || target->IsRoot()) return false;
    const auto node = state_->Find(*source);
    if (!node || node->InUse()) return false;
    const auto targetParent = state_->Find(target->Parent());
    if (!targetParent || !targetParent->directory) return false;
    // A new spelling of the same path, such as a.txt to A.TXT, finds the node itself at the
    // target; without this test such a rename would be refused.
    const bool sameName = SimKey(source->Text()) == SimKey(target->Text());
    if (!sameName && state_->Find(*target)) return false;
    // The transfer between drives below counts only the node's own bytes, not those of its
    // children, so a directory must not get that far.
    if (node->directory && source->drive != target->drive) return false;
    // A directory cannot move below itself.
    if (node->directory && SimKey(target->Text()).rfind(SimKey(source->Text()) + "\\", 0) == 0) return false;
    // Between drives the size is charged to the target and credited to the source: 100 bytes moved
    // from C to D need 100 free on D. Within one drive the totals stay as they are.
    if (source->drive != target->drive) {
        const size_t size = node->bytes.size();
        SimDrive* drive = state_->Drive(target->drive);
        if (static_cast<double>(size) > drive->freeBytes) return false;
        drive->freeBytes -= static_cast<double>(size);
        state_->Drive(source->drive)->freeBytes += static_cast<double>(size);
    }
    // The old entry goes before the new one is set; for a change of spelling both have the same
    // key, and the other order would erase the file.
    state_->Find(source->Parent())->children.erase(SimKey(source->Name()));
    node->name = target->Name();
    targetParent->children[SimKey(node->name)] = node;
    return true;
}

// Removes the old target and then calls MoveFile, which refuses an existing one. The checks on
// both files come before the erase, so a refusal leaves the old file in place.
bool SimFileSystem::MoveFileReplacing(const std::string& from, const std::string& to) {
    const auto source = state_->Parse(from);
    const auto target = state_->Parse(to);
    if (!source || !target || source->drive != target->drive) return false;
    const auto node = state_->Find(*source);
    if (!node || node->directory || node->InUse()) return false;
    if (const auto old = state_->Find(*target)) {
        // Both paths lead to one node; going on could erase the very file that is to be moved.
        if (old == node) return true;
        if (old->directory || old->InUse() || (old->attributes & kFileAttributeReadOnly) != 0) return false;
        state_->Find(target->Parent())->children.erase(SimKey(target->Name()));
        state_->Drive(target->drive)->freeBytes += static_cast<double>(old->bytes.size());
    }
    return MoveFile(from, to);
}

std::optional<uint32_t> SimFileSystem::GetDosDateTime(const std::string& path) {
    const auto node = FindNode(path);
    if (!node) return std::nullopt;
    return node->dosDateTime;
}

double SimFileSystem::DriveFreeSpace(int drive) {
    ++state_->freeSpaceQueries;
    // 0 means the current drive and 1 is A, so 3 gives C.
    const char letter = drive == 0 ? state_->currentDirectory.drive : static_cast<char>('A' + drive - 1);
    const SimDrive* found = state_->Drive(letter);
    if (drive < 0 || drive > 26 || !found || found->freeSpaceQueryFails) return -1.0;
    return found->freeBytes;
}

char SimFileSystem::CurrentDrive() { return state_->currentDirectory.drive; }

std::vector<std::string> SimFileSystem::Drives() {
    std::vector<std::string> roots;
    for (const auto& [letter, drive] : state_->drives) roots.push_back(std::string{letter, ':', '\\'});
    return roots;
}

// Names come back as stored but in the order of their raised keys. A missing path or a file gives
// an empty list, just as an empty directory does.
std::vector<std::string> SimFileSystem::SubDirectories(const std::string& path) {
    std::vector<std::string> names;
    const auto node = FindNode(path);
    if (!node || !node->directory) return names;
    for (const auto& [key, child] : node->children)
        if (child->directory) names.push_back(child->name);
    return names;
}

std::vector<std::string> SimFileSystem::Files(const std::string& path) {
    std::vector<std::string> names;
    const auto node = FindNode(path);
    if (!node || !node->directory) return names;
    for (const auto& [key, child] : node->children)
        if (!child->directory) names.push_back(child->name);
    return names;
}

std::string SimFileSystem::WindowsDirectory() { return state_->windowsDirectory; }

// ---- Scene set-up and inspection ----

void SimFileSystem::AddDrive(char letter, double freeBytes) {
    letter = DriveLetter(letter);
    // Adding a drive again keeps its files and free space, which SetCurrentDrive relies on.
    if (state_->drives.count(letter) != 0) return;
    SimDrive drive;
    drive.root = NewDirectory(std::string{letter, ':'}, state_->now);
    drive.freeBytes = freeBytes;
    state_->drives[letter] = drive;
}

void SimFileSystem::SetFreeSpace(char letter, double freeBytes) { state_->drives.at(DriveLetter(letter)).freeBytes = freeBytes; }

double SimFileSystem::FreeSpace(char letter) const { return state_->drives.at(DriveLetter(letter)).freeBytes; }

void SimFileSystem::SetFreeSpaceQueryFails(char letter, bool fails) {
    state_->drives.at(DriveLetter(letter)).freeSpaceQueryFails = fails;
}

void SimFileSystem::SetCurrentDrive(char letter) {
    letter = DriveLetter(letter);
    AddDrive(letter);
    state_->currentDirectory = SimPath{letter, {}};
}

bool SimFileSystem::SetCurrentDirectory(const std::string& path) {
    const auto parsed = state_->Parse(path);
    if (!parsed) return false;
    const auto node = state_->Find(*parsed);
    if (!node || !node->directory) return false;
    state_->currentDirectory = *parsed;
    return true;
}

void SimFileSystem::SetWindowsDirectory(const std::string& path) {
    MakeDirectories(path);
    state_->windowsDirectory = path;
}

// Walks down from the root and makes each missing level, so C:\A\B gives C:\A first, which
// CreateDirectory needs as the parent. A file on the way stops it, and levels already made stay. A
// root alone has nothing to walk and answers true.
bool SimFileSystem::MakeDirectories(const std::string& path) {
    const auto parsed = state_->Parse(path);
    if (!parsed || !state_->Drive(parsed->drive)) return false;
    SimPath walked{parsed->drive, {}};
    for (const auto& name : parsed->components) {
        walked.components.push_back(name);
        const auto node = state_->Find(walked);
        if (node && !node->directory) return false;
        if (!node && !CreateDirectory(walked.Text())) return false;
    }
    return true;
}

void SimFileSystem::PutFile(const std::string& path, const std::vector<uint8_t>& bytes, int32_t attributes) {
    const auto parsed = state_->Parse(path);
    if (!parsed || parsed->IsRoot() || !MakeDirectories(parsed->Parent().Text()))
        throw EFCreateError("Cannot put file " + path);
    if (const auto old = state_->Find(*parsed)) {
        if (old->directory || old->InUse()) throw EFCreateError("Cannot put file " + path);
        // Exclusive creation refuses read-only, hidden and system files, so the old attributes are
        // cleared first; the wanted ones are set once the content is in.
        old->attributes = 0;
    }
    {
        auto stream = Open(parsed->Text(), FileOpenMode::CreateExclusive);
        stream->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    SetAttributes(parsed->Text(), attributes);
}

void SimFileSystem::PutFile(const std::string& path, const std::string& text, int32_t attributes) {
    PutFile(path, std::vector<uint8_t>(text.begin(), text.end()), attributes);
}

std::optional<std::vector<uint8_t>> SimFileSystem::FileBytes(const std::string& path) const {
    const auto node = FindNode(path);
    if (!node || node->directory) return std::nullopt;
    return node->bytes;
}

std::optional<std::string> SimFileSystem::FileText(const std::string& path) const {
    const auto bytes = FileBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Walks the drives in letter order and lists full paths. A directory link has no children of its
// own, so the walk does not pass through it and cannot loop; a file link is listed under its own
// path.
std::vector<std::string> SimFileSystem::AllFiles() const {
    std::vector<std::string> paths;
    std::function<void(const SimNode&, const std::string&)> walk = [&](const SimNode& dir, const std::string& prefix) {
        for (const auto& [key, child] : dir.children) {
            const std::string full = prefix + "\\" + child->name;
            if (child->directory)
                walk(*child, full);
            else
                paths.push_back(full);
        }
    };
    for (const auto& [letter, drive] : state_->drives) walk(*drive.root, std::string{letter, ':'});
    return paths;
}

bool SimFileSystem::MakeReparsePoint(const std::string& path, const std::string& target, bool directory) {
    const auto parsed = state_->Parse(path);
    const auto targetPath = state_->Parse(target);
    if (!parsed || !targetPath || parsed->IsRoot() || state_->Resolve(*parsed, false)) return false;
    const auto parent = state_->Find(parsed->Parent());
    if (!parent || !parent->directory) return false;
    auto node = directory ? NewDirectory(parsed->Name(), state_->now) : std::make_shared<SimNode>();
    node->name = parsed->Name();
    node->dosDateTime = state_->now;
    // The target is stored as a full path, worked out against the present current directory; it
    // need not exist.
    node->reparseTarget = targetPath->Text();
    parent->children[SimKey(node->name)] = node;
    return true;
}

bool SimFileSystem::MakeJunction(const std::string& path, const std::string& target) {
    return MakeReparsePoint(path, target, true);
}

bool SimFileSystem::MakeFileLink(const std::string& path, const std::string& target) {
    return MakeReparsePoint(path, target, false);
}

std::string SimFileSystem::FinalPath(const std::string& path, bool followLast) const {
    const auto parsed = state_->Parse(path);
    const auto found = parsed ? state_->Resolve(*parsed, followLast) : std::nullopt;
    return found ? found->finalPath.Text() : std::string();
}

// Deletes only if the path still leads where the caller expects. The target's final path, with the
// links on the way followed, must equal the base's final path plus relative. With base C:\App and
// relative Data\x.txt, a junction from C:\App\Data to D:\Other gives D:\Other\x.txt instead of
// C:\App\Data\x.txt, and the call is refused. Failed means that the file is open, or that the
// current directory is the directory or lies below it.
RemovalResult SimFileSystem::RemoveThroughHandle(const std::string& base, const std::string& relative, bool directory,
                                                 const std::optional<std::string>& heldBase) {
    const auto basePath = state_->Parse(base);
    if (!basePath) return RemovalResult::Missing;
    const auto path = relative.empty() ? basePath : state_->Parse(basePath->Text() + "\\" + relative);
    if (!path || path->IsRoot()) return RemovalResult::Refused;
    // The open: a reparse point at the end is opened itself.
    const auto target = state_->Resolve(*path, false);
    if (!target) return RemovalResult::Missing;
    SimNode& node = *target->node;
    // The checks through the handle: its attributes, then the path it really has.
    if (node.IsReparsePoint() || node.directory != directory) return RemovalResult::Refused;
    // A base reached through a link is no reason to refuse: FinalPath follows it, so the expected
    // path moves along. A held path, when given, is taken instead and not resolved again.
    std::string expected = heldBase ? *heldBase : FinalPath(base);
    if (expected.empty()) return RemovalResult::Missing;
    if (!relative.empty()) expected += (EndsInBackslash(expected) ? "" : "\\") + relative;
    if (SimKey(expected) != SimKey(target->finalPath.Text())) return RemovalResult::Refused;
    // The delete.
    if (directory) {
        if (!node.children.empty()) return RemovalResult::NotEmpty;
        // The backslash added for the prefix test keeps C:\App from matching a current directory
        // of C:\Application.
        const std::string current = SimKey(state_->currentDirectory.Text());
        const std::string removed = SimKey(target->finalPath.Text());
        if (current == removed || current.rfind(removed + "\\", 0) == 0) return RemovalResult::Failed;
    } else {
        if (node.InUse()) return RemovalResult::Failed;
        state_->Resize(target->finalPath.drive, node, 0);
    }
    state_->Find(target->finalPath.Parent())->children.erase(SimKey(node.name));
    return RemovalResult::Removed;
}

// Works on the text alone: the path need not exist, and links are not followed.
std::string SimFileSystem::FullPath(const std::string& path) const {
    const auto parsed = state_->Parse(path);
    return parsed ? parsed->Text() : std::string();
}

}  // namespace sp

// setuppack extract: expands an archive into a directory by the archive component's rules.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "apps/setuppack/ArchiveInput.h"
#include "apps/setuppack/ArchiveNameText.h"
#include "apps/setuppack/ArchiveVerbs.h"
#include "apps/setuppack/CommandError.h"
#include "apps/setuppack/CommandIo.h"
#include "apps/setuppack/ExpansionGuard.h"
#include "apps/setuppack/ProgressBar.h"
#include "apps/setuppack/ToolPaths.h"
#include "archive/ArchiveErrors.h"
#include "archive/EntryNames.h"
#include "archive/ReplacingFile.h"
#include "base/PlatformErrors.h"
#ifndef _WIN32
#include "platform/posix/PosixFileSystem.h"
#endif

namespace sp {
namespace {

namespace fs = std::filesystem;

struct CheckedEntry {
    std::string fileName;  // the entry's name as the tool writes it (its own text)
    bool rooted = false;
};

bool IsWithin(const fs::path& path, const fs::path& folder) {
    const auto [inFolder, inPath] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return inFolder == folder.end();
}

// A path of the component's (names joined by backslashes) as the tool shows it.
std::string ShownPath(std::string path) {
#ifndef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    return path;
}

// Expands the entries; a write that fails names the file and the cause, as the setup does. The file
// layer's own messages name its paths with backslashes, shown as the tool shows paths.
void ExpandNamingTheFile(TCompress& comp, Stream& stream, EntryList& entries) {
    try {
        comp.ExpandArchive(stream, &entries);
    } catch (const EWriteError& error) {
        if (comp.FailedFile.empty()) throw;
        throw EInOutError("Cannot write \"" + ShownPath(comp.FailedFile) +
                          "\": " + (comp.FailedForSpace ? "the disk is full" : error.Message()));
    } catch (const EFCreateError& error) {
        if (comp.FailedFile.empty()) throw;
        throw EFCreateError(ShownPath(error.Message()));
    } catch (const EInOutError& error) {
        if (comp.FailedFile.empty()) throw;
        throw EInOutError(ShownPath(error.Message()));
    }
}

// The path to a file that is written below the target, with '/' between its names on Linux. On Windows
// the backslashes stay, as separators there: in a double-byte code page a character's second byte may be
// one.
fs::path BelowTarget(const std::string& fileName) {
    std::string path = fileName;
#ifndef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    return FsPath(path);
}

// An archive holds no symbolic links, but the target may: one that the folders of an entry's name pass
// through and that leads outside the target (at once or through other links) would have the entry
// written there; on Windows a directory junction as well. One that stays inside is followed. Folders not
// there yet are made as real folders. `root` is the target with every link resolved.
void CheckFoldersStayInside(const fs::path& target, const fs::path& root, const std::string& fileName,
                            const std::string& shown) {
    fs::path folder = target;
    for (const auto& part : BelowTarget(fileName).parent_path()) {
        folder /= part;
        if (!fs::exists(fs::symlink_status(folder))) return;
        if (IsLink(folder) && !IsWithin(ResolvedPath(folder), root))
            throw CommandError("entry \"" + shown +
                                   "\" would be written outside the target directory, through the symbolic link \"" +
                                   ToolPath(folder) + "\"",
                               kExitError);
    }
}

// Each entry is expanded into its temporary file (ReplacingFile), which takes a second name where a file
// of the user's, or an entry written before, is in the way (only a temporary file of an interrupted run
// is deleted). An archive that gets in its own way or the user's like that is refused all the same,
// before anything is written, so that an extraction leaves no temporary name beside the user's files
// that the user did not see coming; a file there that a later entry writes anew is no file of the
// user's. The empty entries after the last one with bytes are not written (the walk stops once the
// entries reach the header's total, which the size checks hold to their sum): they write no file anew.
void CheckTemporaryNamesAreFree(const std::string& targetPath, const EntryList& entries,
                                const std::vector<CheckedEntry>& checked, const ArchiveNameText& names) {
    size_t writtenCount = checked.size();
    while (writtenCount > 0 && entries[writtenCount - 1].info->ExpandedSize == 0) --writtenCount;
    std::vector<std::string> generic;  // the paths below the target of the entries written, with '/'
    for (size_t i = 0; i < writtenCount; ++i) generic.push_back(BelowTarget(checked[i].fileName).generic_string());
    const std::set<std::string> all(generic.begin(), generic.end());
    std::set<std::string> written;
    for (size_t i = 0; i < writtenCount; ++i) {
        const fs::path temporary = BelowTarget(ReplacingFile::TemporaryName(checked[i].fileName));
        const std::string writtenAs = "entry \"" + PrintableEntryName(names.Shown(entries[i].text)) +
                                      "\" is written as \"" +
                                      PrintableEntryName(names.Shown(ReplacingFile::TemporaryName(entries[i].text))) +
                                      "\" until it is complete";
        if (written.contains(temporary.generic_string()))
            throw CommandError(writtenAs + ", which would delete the entry of that name before it", kExitError);
        // As the expansion names it: the short form depends on the whole path's length.
        const std::string full = checked[i].rooted ? checked[i].fileName : targetPath + checked[i].fileName;
        const std::string there = ReplacingFile::TemporaryName(full);
        if (!all.contains(temporary.generic_string()) && fs::exists(fs::symlink_status(BelowTarget(there))))
            throw CommandError(writtenAs + ", and \"" + ShownPath(there) + "\" is there: move or delete it",
                               kExitError);
        written.insert(generic[i]);
    }
}

// Every entry of the archive, refused before anything is written when one of them may not be extracted:
// sizes that its data cannot produce or that miss the archive's total (the walk's size checks), names
// that leave the target directory (by themselves or through a symbolic link there), names that the code
// page cannot read or no file can have, an entry whose temporary file would replace an earlier one.
EntryList CheckedEntries(TCompress& comp, ArchiveInput& input, const ExtractOptions& options,
                         std::vector<CheckedEntry>& checked) {
    const ArchiveNameText names(options.codePage);
    const fs::path target = FsPath(options.directory);
    const fs::path root = ResolvedPath(target);
    auto stream = input.Open();
    EntryList entries;
    comp.ListArchive(*stream, entries);
    for (const auto& item : entries) {
        if (EntryNameClimbsOut(item.text)) throw EUnsafeEntryName(item.text);
        const std::string shown = PrintableEntryName(names.Shown(item.text));
        // An archive made for Windows never means anything by a leading slash.
        if (!item.text.empty() && item.text[0] == '/')
            throw CommandError("entry \"" + shown + "\" begins with \"/\"", kExitError);
        if (EntryNameIsRooted(item.text) && !options.allowRooted)
            throw CommandError("entry \"" + shown +
                                   "\" names a path of its own outside the target directory; "
                                   "pass --allow-rooted to write it there",
                               kExitError);
        if (item.info->Locked && comp.Key == 0)
            throw CommandError("entry \"" + shown + "\" is locked; give its --key", kExitError);
        try {
            checked.push_back({names.ForFile(item.text), EntryNameIsRooted(item.text)});
        } catch (const ECodePageText& error) {
            throw CommandError("entry \"" + shown + "\": " + error.Message() + "; give the archive's --code-page",
                               kExitError);
        } catch (const Exception& error) {
            throw CommandError("entry \"" + shown + "\": " + error.Message(), kExitError);
        }
        if (!checked.back().rooted) CheckFoldersStayInside(target, root, checked.back().fileName, shown);
    }
    CheckTemporaryNamesAreFree(comp.TargetPath.Get(), entries, checked, names);
    return entries;
}

// The expansion hands the target's path to the file layer as a Windows path. On Linux that layer makes
// each backslash a separator and gives a drive letter no meaning, so a directory whose path holds either
// would not be the one written: the files would land below another folder (one of the user's, or one
// that a link leads to) than the one named and checked.
void CheckTargetDirectoryPath(const std::string& directory) {
#ifndef _WIN32
    if (PosixPathOf(directory) == directory) return;
    throw CommandError("target directory \"" + directory +
                           "\": a backslash or a drive letter in its path would take the files elsewhere; "
                           "name it without one",
                       kExitError);
#else
    (void)directory;
#endif
}

}  // namespace

void RunExtract(const ExtractOptions& options) {
    CheckTargetDirectoryPath(options.directory);
    ArchiveInput input(options.archive);
    ExpansionGuard guard;
    GuardedFileSystem files(guard);
    TCompress comp(files, input.Resources());
    comp.Key = options.key;
    comp.MakeDirectories = true;
    comp.ExceptionOnFileError = true;
    comp.WalkRules.checkSizes = true;
    comp.TargetPath = options.directory;
    std::vector<CheckedEntry> checked;
    EntryList entries = CheckedEntries(comp, input, options, checked);

    fs::create_directories(FsPath(options.directory));
    int64_t total = 0;
    for (const auto& item : entries) total += item.info->ExpandedSize;
    ProgressBar bar(total, "extract");
    size_t next = 0;
    auto stream = input.Open();
    // Every entry is written under its name in the tool's own text.
    comp.OnCheckFile = [&](std::string& target, TCProcessMode) {
        if (next > 0) bar.EndItem();
        if (next < entries.Count()) {
            const auto& item = entries[next];
            target = checked[next].rooted ? checked[next].fileName : comp.TargetPath + checked[next].fileName;
            bar.BeginItem(checked[next].fileName, item.info->ExpandedSize);
            guard.Begin(*stream, item.text, item.info->Method, item.info->StoredSize, item.info->ExpandedSize);
        }
        ++next;
    };
    comp.OnShowProgress = [&bar](int32_t& percent) { bar.ItemPercent(percent); };

    ExpandNamingTheFile(comp, *stream, entries);
    if (!options.verbose) return;
    for (const auto& written : entries) std::fprintf(stderr, "%s\n", ShownPath(written.text).c_str());
}

}  // namespace sp

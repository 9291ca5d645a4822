// setuppack extract: expands an archive into a directory by the archive component's rules.
#include <algorithm>
#include <cstdio>
#include <filesystem>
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

namespace sp {
namespace {

struct CheckedEntry {
    std::string fileName;  // the entry's name as the tool writes it (its own text)
    bool rooted = false;
};

// Every entry of the archive, refused before anything is written when one of them may not be extracted:
// sizes that its data cannot produce or that miss the archive's total (the walk's size checks), names
// that leave the target directory, names that the code page cannot read.
EntryList CheckedEntries(TCompress& comp, ArchiveInput& input, const ExtractOptions& options,
                         std::vector<CheckedEntry>& checked) {
    const ArchiveNameText names(options.codePage);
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
    }
    return entries;
}

}  // namespace

void RunExtract(const ExtractOptions& options) {
    ArchiveInput input(options.archive);
    ExpansionGuard guard;
    GuardedFileSystem files(guard);
    TCompress comp(files, input.Resources());
    comp.Key = options.key;
    comp.MakeDirectories = true;
    comp.ExceptionOnFileError = true;
    comp.WalkRules.checkSizes = true;
    std::vector<CheckedEntry> checked;
    EntryList entries = CheckedEntries(comp, input, options, checked);

    std::filesystem::create_directories(FsPath(options.directory));
    comp.TargetPath = options.directory;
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

    comp.ExpandArchive(*stream, &entries);
    if (!options.verbose) return;
    for (const auto& written : entries) {
        std::string shown = written.text;
#ifndef _WIN32
        std::replace(shown.begin(), shown.end(), '\\', '/');
#endif
        std::fprintf(stderr, "%s\n", shown.c_str());
    }
}

}  // namespace sp

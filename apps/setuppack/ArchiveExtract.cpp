// setuppack extract: expands an archive into a directory by the archive component's rules.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "apps/setuppack/ArchiveInput.h"
#include "apps/setuppack/ArchiveVerbs.h"
#include "apps/setuppack/CommandError.h"
#include "apps/setuppack/CommandIo.h"
#include "apps/setuppack/ExpansionGuard.h"
#include "apps/setuppack/ProgressBar.h"
#include "archive/ArchiveErrors.h"
#include "archive/EntryNames.h"

namespace sp {
namespace {

// Every entry of the archive, refused before anything is written when one of them may not be extracted:
// sizes that its data cannot produce or that miss the archive's total (the walk's size checks), names
// that leave the target directory.
EntryList CheckedEntries(TCompress& comp, ArchiveInput& input, bool allowRooted) {
    auto stream = input.Open();
    EntryList entries;
    comp.ListArchive(*stream, entries);
    for (const auto& item : entries) {
        if (EntryNameClimbsOut(item.text)) throw EUnsafeEntryName(item.text);
        // An archive made for Windows never means anything by a leading slash.
        if (!item.text.empty() && item.text[0] == '/')
            throw CommandError("entry \"" + PrintableEntryName(item.text) + "\" begins with \"/\"", kExitError);
        if (EntryNameIsRooted(item.text) && !allowRooted)
            throw CommandError("entry \"" + PrintableEntryName(item.text) +
                                   "\" names a path of its own outside the target directory; "
                                   "pass --allow-rooted to write it there",
                               kExitError);
        if (item.info->Locked && comp.Key == 0)
            throw CommandError("entry \"" + PrintableEntryName(item.text) + "\" is locked; give its --key", kExitError);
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
    EntryList entries = CheckedEntries(comp, input, options.allowRooted);

    std::filesystem::create_directories(options.directory);
    comp.TargetPath = options.directory;
    int64_t total = 0;
    for (const auto& item : entries) total += item.info->ExpandedSize;
    ProgressBar bar(total, "extract");
    size_t next = 0;
    auto stream = input.Open();
    comp.OnCheckFile = [&](std::string&, TCProcessMode) {
        if (next > 0) bar.EndItem();
        if (next < entries.Count()) {
            const auto& item = entries[next];
            bar.BeginItem(item.text, item.info->ExpandedSize);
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

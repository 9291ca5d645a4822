// setuppack extract: expands an archive into a directory by the archive component's rules.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "apps/setuppack/ArchiveInput.h"
#include "apps/setuppack/ArchiveVerbs.h"
#include "apps/setuppack/CommandError.h"
#include "apps/setuppack/CommandIo.h"
#include "apps/setuppack/ProgressBar.h"
#include "apps/setuppack/ToolFileSystem.h"
#include "archive/ArchiveErrors.h"
#include "archive/EntryNames.h"

namespace sp {
namespace {

// Every entry of the archive, refused before anything is written when one of them may not be extracted.
EntryList CheckedEntries(TCompress& comp, ArchiveInput& input, bool allowRooted) {
    auto stream = input.Open();
    EntryList entries;
    comp.ListArchive(*stream, entries);
    for (const auto& item : entries) {
        if (EntryNameClimbsOut(item.text)) throw EUnsafeEntryName(item.text);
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
    auto files = MakeToolFileSystem();
    TCompress comp(*files, input.Resources());
    comp.Key = options.key;
    comp.MakeDirectories = true;
    comp.ExceptionOnFileError = true;
    EntryList entries = CheckedEntries(comp, input, options.allowRooted);

    std::filesystem::create_directories(options.directory);
    comp.TargetPath = options.directory;
    int64_t total = 0;
    for (const auto& item : entries) total += item.info->ExpandedSize;
    ProgressBar bar(total, "extract");
    size_t next = 0;
    comp.OnCheckFile = [&](std::string&, TCProcessMode) {
        if (next > 0) bar.EndItem();
        if (next < entries.Count()) bar.BeginItem(entries[next].text, entries[next].info->ExpandedSize);
        ++next;
    };
    comp.OnShowProgress = [&bar](int32_t& percent) { bar.ItemPercent(percent); };

    auto stream = input.Open();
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

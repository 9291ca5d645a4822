// Arbitrary bytes as an archive: listed, then expanded into a simulated drive with and without an entry
// list and under two sets of switches (the second with the size checks of the command-line tool). Every walk ends (no loop, no read outside the input), every
// failure is one of the system's exceptions, and no file stream stays open afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "archive/Compress.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimModuleResources.h"

namespace {

// Small enough that decoders running on towards a huge ExpandedSize stop at a full drive.
constexpr double kDriveBytes = 1 << 20;

void Expand(const uint8_t* data, size_t size, bool withList, bool strict) {
    sp::SimFileSystem files;
    files.SetFreeSpace('C', kDriveBytes);
    sp::SimModuleResources resources;
    sp::TCompress comp(files, resources);
    comp.TargetPath = "C:\\Target";
    comp.MakeDirectories = true;
    comp.ExceptionOnFileError = strict;
    comp.CheckSpaceBeforeExpand = strict;
    comp.WalkRules.checkSizes = strict;  // the command-line tool's reading
    comp.Key = strict ? 0x5A5A1234 : 0;
    comp.OnRecognize = [](const std::string& id, bool& recognized) { recognized = id == "ZZZ"; };
    sp::EntryList list;
    try {
        sp::ReadOnlyMemoryStream stream(data, static_cast<int64_t>(size));
        comp.ListArchive(stream, list);
    } catch (const sp::Exception&) {
    }
    try {
        sp::ReadOnlyMemoryStream stream(data, static_cast<int64_t>(size));
        comp.ExpandArchive(stream, withList ? &list : nullptr);
    } catch (const sp::Exception&) {
    }
    if (files.OpenStreams() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Expand(data, size, false, false);
    Expand(data, size, true, true);
    return 0;
}

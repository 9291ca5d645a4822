// setuppack list: a table of the entries of an archive.
#include <cinttypes>
#include <cstdio>

#include "apps/setuppack/ArchiveInput.h"
#include "apps/setuppack/ArchiveNameText.h"
#include "apps/setuppack/ArchiveVerbs.h"
#include "apps/setuppack/MethodNames.h"
#include "archive/ArchiveErrors.h"

namespace sp {
namespace {

// Unpacks a DOS date: seven bits of years since 1980, four of month, five of day, then hour,
// minute and seconds in steps of two. 0x00210000 gives 1980-01-01 00:00:00. Nothing is validated,
// so a month of 0 prints as 00.
std::string DosDateText(uint32_t dos) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 1980 + (dos >> 25), (dos >> 21) & 0x0F,
                  (dos >> 16) & 0x1F, (dos >> 11) & 0x1F, (dos >> 5) & 0x3F, (dos & 0x1F) * 2);
    return text;
}

// Each letter has a fixed place: 0x21 gives `R--A`. Other bits are not shown.
std::string AttributeText(int16_t attributes) {
    const auto bits = static_cast<uint16_t>(attributes);
    std::string text;
    text += (bits & 0x01) ? 'R' : '-';
    text += (bits & 0x02) ? 'H' : '-';
    text += (bits & 0x04) ? 'S' : '-';
    text += (bits & 0x20) ? 'A' : '-';
    return text;
}

std::string RatioText(int64_t stored, int64_t expanded) {
    // An empty entry has no ratio, and dividing by its size must be avoided. The text is five
    // characters wide like `  25%`, which 50 stored of 200 bytes gives, so the columns stay
    // aligned.
    if (expanded <= 0) return "    -";
    char text[16];
    std::snprintf(text, sizeof text, "%4.0f%%", 100.0 * static_cast<double>(stored) / static_cast<double>(expanded));
    return text;
}

void PrintEntry(std::FILE* out, const std::string& shownName, const TCompressedFileInfo& info) {
    std::fprintf(out, "%10d %10d %s %-4s %s %s %08X%s %s\n", info.ExpandedSize, info.StoredSize,
                 RatioText(info.StoredSize, info.ExpandedSize).c_str(), MethodName(info.Method).c_str(),
                 DosDateText(static_cast<uint32_t>(info.DateTime)).c_str(), AttributeText(info.Attributes).c_str(),
                 static_cast<uint32_t>(info.Checksum), info.Locked ? "*" : " ", PrintableEntryName(shownName).c_str());
}

}  // namespace

void RunList(const ListOptions& options, std::FILE* out) {
    const ArchiveNameText names(options.codePage);
    ArchiveInput input(options.archive);
    auto stream = input.Open();
    TCompress comp;
    comp.WalkRules.checkSizes = true;
    std::string methodId;
    try {
        comp.ReadArchiveHeader(*stream, methodId);
    } catch (const Exception&) {
        // ListArchive decides whether a foreign header is an error (it is not below 46 bytes).
        methodId.clear();
    }
    stream->SetPosition(0);

    EntryList list;
    auto printAll = [&] {
        std::fprintf(out, "      Size     Stored Ratio Meth Date                Attr Checksum  Name\n");
        int64_t size = 0;
        int64_t stored = 0;
        for (const auto& item : list) {
            PrintEntry(out, names.Shown(item.text), *item.info);
            size += item.info->ExpandedSize;
            stored += item.info->StoredSize;
        }
        std::fprintf(out, "%10" PRId64 " %10" PRId64 " %s      %zu entr%s, archive method %s%s\n", size, stored,
                     RatioText(stored, size).c_str(), list.Count(), list.Count() == 1 ? "y" : "ies",
                     methodId.empty() ? "-" : methodId.c_str(), input.FromSetupProgram() ? ", in a setup program" : "");
    };
    try {
        comp.ListArchive(*stream, list);
    } catch (const EDamagedArchive&) {
        printAll();  // the entries before the damage
        throw;
    }
    printAll();
}

}  // namespace sp

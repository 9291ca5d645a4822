#include "apps/setuppack/SetupVersionInfo.h"

#include "apps/setuppack/CodePages.h"
#include "pe/VersionInfo.h"

namespace sp {

std::u16string VersionText(const std::string& text, int codePage) {
    const CodePageTable* table = nullptr;
    for (const auto& candidate : CodePageTables())
        if (candidate.number == codePage) table = &candidate;
    if (table == nullptr) throw EUnsupportedCodePage("code page " + std::to_string(codePage) + " is not supported");
    std::u16string wide;
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        const char16_t unit = byte < 0x80 ? char16_t{byte} : table->characters[byte - 0x80];
        wide.push_back(unit != 0 ? unit : u'\uFFFD');
    }
    return wide;
}

std::vector<uint8_t> SetupVersionInfo(const std::optional<std::vector<uint8_t>>& stubVersion,
                                      const TSetupControl& settings, int codePage) {
    pe::VersionInfo info = stubVersion ? pe::ReadVersionInfo(*stubVersion) : pe::VersionInfo{};
    const auto text = [codePage](const std::string& bytes) { return VersionText(bytes, codePage); };
    info.Set(u"ProductName", text(settings.ProgramName));
    info.Set(u"FileDescription", text(settings.ProgramName + " Setup"));
    info.fixed.productVersion = {};
    if (settings.DisplayVersion.empty()) {
        info.Remove(u"ProductVersion");
    } else {
        info.Set(u"ProductVersion", text(settings.DisplayVersion));
        if (const auto number = pe::ParseVersionNumber(settings.DisplayVersion)) info.fixed.productVersion = *number;
    }
    if (!settings.Publisher.empty()) info.Set(u"CompanyName", text(settings.Publisher));
    return pe::WriteVersionInfo(info);
}

void SetSetupVersionResource(pe::PeResourceEditor& editor, const TSetupControl& settings, int codePage) {
    const pe::ResourceName versionType(pe::kVersionResourceType);
    for (const auto& resource : editor.Resources())
        if (resource.type.Matches(versionType)) {
            const pe::ResourceName name = resource.name;
            editor.Set(versionType, name, SetupVersionInfo(resource.data, settings, codePage));
            return;
        }
    editor.Set(versionType, pe::ResourceName(pe::kVersionResourceName), SetupVersionInfo(std::nullopt, settings, codePage));
}

}  // namespace sp

#include "setup/AppsAndFeaturesValues.h"

#include "format/RegistryPaths.h"

namespace sp {

void WriteAppsAndFeaturesValues(TRegistry& registry, const TSetupControl& settings, const std::string& DestDir) {
    const struct {
        const char* name;
        const std::string& value;
    } given[] = {
        {kPublisherValue, settings.Publisher},
        {kDisplayVersionValue, settings.DisplayVersion},
        {kUrlInfoAboutValue, settings.URLInfoAbout},
    };
    for (const auto& value : given)
        if (!value.value.empty()) registry.WriteString(value.name, value.value);
    registry.WriteString(kDisplayIconValue, DestDir + settings.ExeName);
    registry.WriteString(kInstallLocationValue, DestDir.substr(0, DestDir.empty() ? 0 : DestDir.size() - 1));
    registry.WriteInteger(kEstimatedSizeValue, settings.EstimatedSize);
    registry.WriteInteger(kNoModifyValue, 1);
    registry.WriteInteger(kNoRepairValue, 1);
}

}  // namespace sp

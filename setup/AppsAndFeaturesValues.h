#pragma once
// What Apps & Features (and Add/Remove Programs before it) shows of a product beyond its name: written
// into the open uninstall entry when the product gives a publisher, a version or a web address.
#include <string>

#include "format/SetupCtl.h"
#include "platform/RegistryAccessor.h"

namespace sp {

// Writes into the registry's current key: Publisher, DisplayVersion and URLInfoAbout as far as they are
// given; DisplayIcon, the installed program (DestDir + ExeName); InstallLocation, the destination without
// its trailing backslash; and as numbers EstimatedSize (KB of the product's files, carried in the
// settings) and NoModify and NoRepair = 1, since the setup offers neither. Raises as TRegistry's writes do.
void WriteAppsAndFeaturesValues(TRegistry& registry, const TSetupControl& settings, const std::string& DestDir);

}  // namespace sp

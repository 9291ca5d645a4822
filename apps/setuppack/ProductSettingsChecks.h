#pragma once
// The settings of a product file held to what makes a working setup: values that the setup would take
// as they stand but that give a setup that installs into the wrong place, cannot make its shortcuts or
// leaves behind what its uninstaller cannot remove. Each check raises EIniLine at the setting's line.
#include "apps/setuppack/IniLines.h"
#include "format/SetupCtl.h"

namespace sp {

// settings are [Setup]'s as the setup reads them (in the product's code page); the forward slashes of
// ExeName become backslashes, as in the archive's entry names.
void CheckProductSettings(const IniSection& setup, const IniLines& ini, TSetupControl& settings);

}  // namespace sp

#pragma once
// The version information of a product's setup program: the stub's own, made to name the product. The
// shell shows it in the file's properties and the elevation prompt names the program by its description,
// so a built setup says what it installs rather than what it was built from:
//   ProductName     ProgramName
//   FileDescription ProgramName + " Setup"
//   ProductVersion  DisplayVersion when given, else none; the fixed product version is DisplayVersion's
//                   numbers when it is one to four dot-separated numbers, else 0.0.0.0
//   CompanyName     Publisher when given, else the stub's
// Everything else (the file version, the original file name, flags, language) stays the stub's.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/SetupCtl.h"
#include "pe/PeResourceEditor.h"

namespace sp {

// The VS_VERSIONINFO block for a setup built from a stub whose own block is stubVersion (none: the stub
// has no version resource, and the block holds only what the product gives); the settings' texts are in
// codePage. Raises EPeFormatError when the stub's block is damaged.
std::vector<uint8_t> SetupVersionInfo(const std::optional<std::vector<uint8_t>>& stubVersion,
                                      const TSetupControl& settings, int codePage);

// Gives the image in the editor the setup's version information: in place of the stub's version resource
// (its language kept), or as resource 16/1 when the stub has none.
void SetSetupVersionResource(pe::PeResourceEditor& editor, const TSetupControl& settings, int codePage);

// 8-bit text of the code page (a supported one, apps/setuppack/CodePages.h) as UTF-16, as version
// strings hold it; a byte the page assigns no character becomes U+FFFD.
std::u16string VersionText(const std::string& text, int codePage);

}  // namespace sp

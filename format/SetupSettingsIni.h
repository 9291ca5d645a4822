#pragma once
// The setup's settings as INI text, so that a build can carry them as a resource of the executable
// (type "SETUPINI", name "SETTINGS"): section [Setup] with every setting under its own name, Booleans
// written 0 and 1, EstimatedSize as a decimal number, and one "CreatedFile=" line per created file (a
// single empty one when there are none).
//
// Reading: lines end with CR LF or LF; blank lines and lines starting with ';' or '#' are comments;
// other sections are ignored. In [Setup], keys compare without regard to case and values lose the blanks
// and tabs around them; Booleans are 0/1 or False/True. A key that is missing keeps its compiled-in value;
// the first CreatedFile line replaces the compiled-in list, each non-empty one adds a file. In [Setup], an
// unknown key, a key other than CreatedFile given twice, a bad Boolean or number, a created file that is
// not a name below the destination, a line that is not key=value, or no [Setup] section at all raises
// ESetupSettings naming the line.
#include <string>

#include "base/Exception.h"
#include "format/ResourceNames.h"
#include "format/SetupCtl.h"
#include "platform/ModuleResources.h"

namespace sp {

SP_MESSAGE_EXCEPTION(ESetupSettings);

// Raises ESetupSettings when a value cannot be written so that it reads back the same (a line break in
// it, or a blank or tab at either end) or a created file is not a name below the destination.
std::string WriteSetupIni(const TSetupControl& settings);
TSetupControl ParseSetupIni(const std::string& text);

// The settings from the program's resource "SETUPINI"/"SETTINGS" when it has one, else the compiled-in
// values.
TSetupControl LoadSetupSettings(ModuleResources& resources);

// Why name cannot be a file the program makes below the destination ("" when it can): it must be a
// relative path of file and folder names separated by backslashes, without "." or "..", drive, colon or
// a character that file names cannot hold.
std::string CreatedFileFault(const std::string& name);

}  // namespace sp

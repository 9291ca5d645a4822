/*
 * Puts quotes around any path, so it must arrive unquoted.
 */
#include "platform/Processes.h"

namespace sp {

std::string QuoteProgramPath(const std::string& path) { return "\"" + path + "\""; }

}  // namespace sp

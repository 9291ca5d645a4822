#include "platform/win32/Win32LocalTime.h"

namespace sp {

bool LocalFileTimeOf(const FILETIME& utc, FILETIME& local) {
    SYSTEMTIME utcParts;
    SYSTEMTIME localParts;
    return FileTimeToSystemTime(&utc, &utcParts) && SystemTimeToTzSpecificLocalTime(nullptr, &utcParts, &localParts) &&
           SystemTimeToFileTime(&localParts, &local);
}

bool UtcFileTimeOf(const FILETIME& local, FILETIME& utc) {
    SYSTEMTIME localParts;
    SYSTEMTIME utcParts;
    return FileTimeToSystemTime(&local, &localParts) && TzSpecificLocalTimeToSystemTime(nullptr, &localParts, &utcParts) &&
           SystemTimeToFileTime(&utcParts, &utc);
}

}  // namespace sp

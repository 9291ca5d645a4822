#pragma once
// Local time by the time zone's rule for the day in question. FileTimeToLocalFileTime and its inverse
// apply today's daylight-saving bias to every time, so a file written in winter with a summer time
// reads an hour off once the clocks have changed; these take the bias of the time's own day, as the
// shell shows a file's time, and as setuppack reads it on Linux.
#include <windows.h>

namespace sp {

// The local time of a UTC time. False when the system cannot convert it.
bool LocalFileTimeOf(const FILETIME& utc, FILETIME& local);
// The UTC time of a local time.
bool UtcFileTimeOf(const FILETIME& local, FILETIME& utc);

}  // namespace sp

/*
 * Serves queued readings before falling back on the last one, and builds its texts without the
 * system's locale.
 */
#include "platform/sim/SimClock.h"

#include <cstdio>

namespace sp::sim {

LocalDateTime SimClock::Now() {
    ++readings_;
    if (!queue_.empty()) {
        now_ = queue_.front();
        queue_.pop_front();
    }
    return now_;
}

std::string SimClock::ShortDate(const LocalDateTime& when) {
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d/%04d", when.month, when.day, when.year);
    return text;
}

std::string SimClock::LongTime(const LocalDateTime& when) {
    // Hours 0 and 12 both show as 12: 0:05:09 gives 12:05:09 AM, 13:05:09 gives 1:05:09 PM.
    const int hour12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%d:%02d:%02d %s", hour12, when.minute, when.second, when.hour < 12 ? "AM" : "PM");
    return text;
}

}  // namespace sp::sim

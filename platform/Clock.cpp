/*
 * Joins the clock's two regional texts; milliseconds alone never bring the time in.
 */
#include "platform/Clock.h"

namespace sp {

std::string DateTimeToStr(Clock& clock, const LocalDateTime& when) {
    std::string text = clock.ShortDate(when);
    if (when.hour != 0 || when.minute != 0 || when.second != 0) text += " " + clock.LongTime(when);
    return text;
}

}  // namespace sp

/*
 * Converts the program's local time to SYSTEMTIME for the Windows formatting functions and turns
 * their answer into a string. Both format methods go through ToSystemTime and Formatted, so a time
 * Windows refuses gives an empty string, not an exception.
 */
#include "platform/win32/Win32Clock.h"

#include "platform/win32/Win32Api.h"

namespace sp {
namespace {

SYSTEMTIME ToSystemTime(const LocalDateTime& when) {
    // The zero start leaves wDayOfWeek at 0; the date function works the weekday out from the date
    // itself.
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(when.year);
    time.wMonth = static_cast<WORD>(when.month);
    time.wDay = static_cast<WORD>(when.day);
    time.wHour = static_cast<WORD>(when.hour);
    time.wMinute = static_cast<WORD>(when.minute);
    time.wSecond = static_cast<WORD>(when.second);
    time.wMilliseconds = static_cast<WORD>(when.millisecond);
    return time;
}

// Runs a formatting function that answers how many characters (with the terminator) it wrote.
template <typename Format>
std::string Formatted(Format format) {
    char text[256];
    const int written = format(text, static_cast<int>(sizeof text));
    // The count includes the terminator: 9 for "10:30:00" keeps 8 characters. A failed call
    // answers 0 and must not reach the subtraction.
    return written > 0 ? std::string(text, static_cast<size_t>(written - 1)) : std::string();
}

}  // namespace

LocalDateTime Win32Clock::Now() {
    SYSTEMTIME time;
    GetLocalTime(&time);
    return LocalDateTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds};
}

std::string Win32Clock::ShortDate(const LocalDateTime& when) {
    const SYSTEMTIME time = ToSystemTime(when);
    return Formatted([&](char* text, int size) {
        return GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, size);
    });
}

std::string Win32Clock::LongTime(const LocalDateTime& when) {
    const SYSTEMTIME time = ToSystemTime(when);
    return Formatted([&](char* text, int size) { return GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, text, size); });
}

}  // namespace sp

#pragma once

#include "Variant.h"

#include <optional>
#include <string_view>

// A date of the language split into its calendar and clock parts.
struct DateParts {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Weekday = 7;      // 1 Sunday to 7 Saturday
    int DayOfYear = 1;    // 1 to 366
    bool HasDate = false; // the serial has a whole-day part
    bool HasTime = false; // the serial has a fraction of a day
};

// The parts of a date, the time rounded to the second; none outside the
// language's range, 1 January 100 to 31 December 9999.
std::optional<DateParts> SplitDate(Variant::Date date);

// The date of a calendar day and a time of day; none for a day or time that
// does not exist or lies outside the language's range.
std::optional<Variant::Date> DateSerial(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0);

// A date typed as text, as the language reads it in the United States:
// "3/5/2023", "2023-03-05", "5-Mar-23", "March 5, 2023", each optionally
// followed by a time such as "15:04:05" or "3:04 PM", or a time alone. Two-digit
// years 30 to 99 are 1930 to 1999, the others 2000 to 2029.
std::optional<Variant::Date> ParseDateText(std::string_view text);

// The local date and time of the system clock.
Variant::Date CurrentDate();

// The names of the months and of the days of the week (Sunday first) in
// English.
extern const char* const EnglishMonthNames[12];
extern const char* const EnglishDayNames[7];

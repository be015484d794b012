/*
 * Converts between calendar days and the language's serial dates, which count days from 30
 * December 1899 with the time as a fraction of a day, and reads typed dates. DaysFromCivil and
 * CivilFromDays map calendar days to and from days since 1970, and Epoch shifts those counts to
 * the serial origin. ParseDateText splits text into DateWords, lets ReadDay take a day from the
 * first three words and ReadTime take the rest, then builds the serial with DateSerial, which also
 * validates every part. SplitDate goes the other way and rounds the time to the second.
 */
#include "VbDate.h"

#include "AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

const char* const EnglishMonthNames[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
const char* const EnglishDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};

namespace {

constexpr int SecondsPerDay = 86400;

// Days from 1 January 1970 of a day of the proleptic Gregorian calendar.
constexpr long DaysFromCivil(long y, int m, int d) {
    // Years are counted from March so that the leap day falls at the end of the year; for 1
    // January 1970 this gives year 1969, doy 306, and a result of 0.
    y -= m <= 2 ? 1 : 0;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& year, int& month, int& day) {
    // Inverse of DaysFromCivil: it shifts to days since 1 March of year 0, then peels off 400-year
    // eras, years and a March-based month.
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Epoch is the serial origin as days since 1970; FirstDay and LastDay bound the language's range
// in serial days.
constexpr long Epoch = DaysFromCivil(1899, 12, 30);
constexpr long FirstDay = DaysFromCivil(100, 1, 1) - Epoch;
constexpr long LastDay = DaysFromCivil(9999, 12, 31) - Epoch;

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// The words of a typed date: runs of digits, runs of letters and the
// separators between them, blanks and commas dropped.
struct DateWord {
    std::string Text;
    bool Number = false;
    char Before = ' '; // the separator in front of it
};

std::vector<DateWord> DateWords(std::string_view text) {
    std::vector<DateWord> words;
    // Only the last non-blank, non-comma character before a word is kept. So "3/5/2023" gives 3,
    // then 5 after '/', then 2023 after '/', and "March 5, 2023" gives three words with blank
    // separators.
    char separator = ' ';
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c) || std::isalpha(c)) {
            const bool number = std::isdigit(c) != 0;
            std::size_t end = i;
            while (end < text.size() && (number ? std::isdigit(static_cast<unsigned char>(text[end]))
                                                : std::isalpha(static_cast<unsigned char>(text[end])))) {
                ++end;
            }
            words.push_back({std::string(text.substr(i, end - i)), number, separator});
            separator = ' ';
            i = end;
        } else {
            if (c != ' ' && c != ',') {
                separator = static_cast<char>(c);
            }
            ++i;
        }
    }
    return words;
}

int MonthFromName(const std::string& name) {
    // Names shorter than three letters are rejected, so they never match a month; otherwise the
    // full name or its first three letters match, ignoring case.
    if (name.size() < 3) {
        return 0;
    }
    for (int m = 0; m < 12; ++m) {
        const std::string full = EnglishMonthNames[m];
        if (AsciiCase::Equal(name, full) || AsciiCase::Equal(name, full.substr(0, 3))) {
            return m + 1;
        }
    }
    return 0;
}

int FullYear(const DateWord& word) {
    const int value = std::stoi(word.Text);
    // Three or more digits are taken as written; two digits pivot at 30, so 23 is 2023 and 45 is
    // 1945.
    if (word.Text.size() > 2) {
        return value;
    }
    return value < 30 ? 2000 + value : 1900 + value;
}

bool Small(const DateWord& word) {
    // Up to four digits, so a day, month or year word all qualify.
    return word.Number && word.Text.size() <= 4;
}

struct Calendar {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
};

// The day of the first three words: m/d/y, y-m-d, d-mmm-y or mmmm d y.
std::optional<Calendar> ReadDay(const std::vector<DateWord>& w) {
    // A colon before the second word means the text starts with a time, so no day is read.
    if (w.size() < 3 || w[1].Before == ':' || (!Small(w[0]) && !MonthFromName(w[0].Text))) {
        return std::nullopt;
    }
    if (!w[0].Number) {
        if (!Small(w[1]) || !Small(w[2])) {
            return std::nullopt;
        }
        return Calendar{FullYear(w[2]), MonthFromName(w[0].Text), std::stoi(w[1].Text)};
    }
    if (!w[1].Number) {
        const int month = MonthFromName(w[1].Text);
        if (!month || !Small(w[2])) {
            return std::nullopt;
        }
        return Calendar{FullYear(w[2]), month, std::stoi(w[0].Text)};
    }
    if (!Small(w[1]) || !Small(w[2])) {
        return std::nullopt;
    }
    // A first number of three or more digits means year-month-day; otherwise the order is
    // month/day/year, as in "3/5/23" giving 5 March 2023.
    if (w[0].Text.size() > 2) {
        return Calendar{std::stoi(w[0].Text), std::stoi(w[1].Text), std::stoi(w[2].Text)};
    }
    return Calendar{FullYear(w[2]), std::stoi(w[0].Text), std::stoi(w[1].Text)};
}

struct Clock {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// A time from the words at a position: h:nn, h:nn:ss, each optionally
// followed by AM or PM; the words must end there.
std::optional<Clock> ReadTime(const std::vector<DateWord>& w, std::size_t at) {
    std::size_t i = at;
    std::vector<int> parts;
    // Collects numbers until the first word not joined by a colon, so "3:04:05 PM" gives 3, 4 and
    // 5 and stops at PM.
    while (i < w.size() && w[i].Number && w[i].Text.size() <= 2 && (i == at || w[i].Before == ':')) {
        parts.push_back(std::stoi(w[i].Text));
        ++i;
    }
    if (parts.size() < 2 || parts.size() > 3) {
        return std::nullopt;
    }
    Clock clock{parts[0], parts[1], parts.size() == 3 ? parts[2] : 0};
    if (i < w.size()) {
        const std::string half = AsciiCase::ToUpper(w[i].Text);
        if ((half != "AM" && half != "PM") || clock.Hour < 1 || clock.Hour > 12 || i + 1 != w.size()) {
            return std::nullopt;
        }
        // 12 AM becomes hour 0, 12 PM stays 12 and 3 PM becomes 15.
        clock.Hour = clock.Hour % 12 + (half == "PM" ? 12 : 0);
    }
    return clock;
}

} // namespace

std::optional<Variant::Date> DateSerial(int year, int month, int day, int hour, int minute, int second) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    // Before the origin the serial is negative and the time is subtracted, so 29 December 1899 at
    // 06:00 is -1.25: day -1 minus 0.25.
    const double days = static_cast<double>(DaysFromCivil(year, month, day) - Epoch);
    const double time = (hour * 3600.0 + minute * 60.0 + second) / SecondsPerDay;
    return Variant::Date{days < 0 ? days - time : days + time};
}

std::optional<DateParts> SplitDate(Variant::Date date) {
    if (!std::isfinite(date.Serial)) {
        return std::nullopt;
    }
    double wholeDays = std::trunc(date.Serial);
    // The fraction is taken by absolute value to match DateSerial's negative serials. Rounding can
    // reach a whole day: 0.9999999 gives 86400 seconds, which carries one day away from zero.
    long seconds = std::lround(std::fabs(date.Serial - wholeDays) * SecondsPerDay);
    if (seconds >= SecondsPerDay) {
        seconds -= SecondsPerDay;
        wholeDays += date.Serial < 0 ? -1 : 1;
    }
    if (wholeDays < FirstDay || wholeDays > LastDay) {
        return std::nullopt;
    }
    const long days = static_cast<long>(wholeDays);
    DateParts parts;
    CivilFromDays(days + Epoch, parts.Year, parts.Month, parts.Day);
    parts.Hour = static_cast<int>(seconds / 3600);
    parts.Minute = static_cast<int>(seconds / 60 % 60);
    parts.Second = static_cast<int>(seconds % 60);
    const long sinceEpoch = days + Epoch; // 1 January 1970 was a Thursday
    // Adding 4 maps 1970's Thursday to 5 in the numbering where 1 is Sunday. The extra +7 keeps
    // the remainder non-negative before 1970, so serial 0 gives 7, Saturday.
    parts.Weekday = static_cast<int>(((sinceEpoch + 4) % 7 + 7) % 7) + 1;
    parts.DayOfYear = static_cast<int>(sinceEpoch - DaysFromCivil(parts.Year, 1, 1)) + 1;
    // Serial day 0 counts as no date, so a time alone reports HasDate as false.
    parts.HasDate = days != 0;
    parts.HasTime = seconds != 0;
    return parts;
}

std::optional<Variant::Date> ParseDateText(std::string_view text) {
    const std::vector<DateWord> words = DateWords(text);
    if (words.empty()) {
        return std::nullopt;
    }
    Calendar day;
    // Without a day, the default 30 December 1899 stays and the whole text must read as a time,
    // giving a serial that is only a fraction of a day.
    std::size_t timeAt = 0;
    if (const auto calendar = ReadDay(words)) {
        day = *calendar;
        timeAt = 3;
    }
    Clock clock;
    // With a day and exactly three words, no time is read and the clock stays at midnight; any
    // further words must form a valid time or the text is rejected.
    if (timeAt < words.size()) {
        const auto time = ReadTime(words, timeAt);
        if (!time) {
            return std::nullopt;
        }
        clock = *time;
    }
    return DateSerial(day.Year, day.Month, day.Day, clock.Hour, clock.Minute, clock.Second);
}

Variant::Date CurrentDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_sec can be 60 for a leap second, which DateSerial would reject, so it is capped at 59; a
    // year outside the range falls back to serial 0.
    return DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      std::min(local.tm_sec, 59))
        .value_or(Variant::Date{});
}

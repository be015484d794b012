/*
 * Turns a date section into text by walking it one character at a time: DateWriter sends each
 * character, lowercased, to a handler that consumes a run of that letter with Take and appends the
 * matching part of the DateParts. Quoted text and escaped characters are copied as they stand, ':'
 * and '/' become the locale's separators, and unknown characters are copied. The 'c', 'ddddd',
 * 'dddddd' and 'ttttt' codes recurse through FormatDateSection with a locale pattern. Whether
 * hours use a twelve-hour clock is settled once, before writing, by scanning the whole section for
 * a half-day code.
 */
#include "VbFormatParts.h"

#include "AsciiCase.h"

#include <algorithm>

namespace VbFormatParts {

namespace {

// Pads only values below ten: 5 gives "05", 42 stays "42".
std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::size_t RunLength(std::string_view section, std::size_t at, char lower) {
    std::size_t end = at;
    while (end < section.size() && AsciiCase::Lower(section[end]) == lower) {
        ++end;
    }
    return end - at;
}

bool StartsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.size() - at >= prefix.size() && AsciiCase::Equal(text.substr(at, prefix.size()), prefix);
}

// Skips escaped characters and quoted text the same way WriteCode does, so an "AM/PM" inside
// quotes does not switch the hours to twelve-hour.
bool HasHalfDayCode(std::string_view section) {
    for (std::size_t i = 0; i < section.size(); ++i) {
        if (section[i] == '\\') {
            ++i;
        } else if (section[i] == '"') {
            i = std::min(section.find('"', i + 1), section.size());
        } else if (StartsWithIgnoringCase(section, i, "am/pm") || StartsWithIgnoringCase(section, i, "a/p") ||
                   StartsWithIgnoringCase(section, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// The week of the year, Sunday the first day and the week of 1 January the
// first week.
int WeekOfYear(const DateParts& date) {
    // Steps back from the date's weekday by the days since 1 January; the + 7 keeps the operand of
    // % non-negative. Day 10 on a Tuesday (Weekday 3): (3 - 1 - 9 % 7 + 7) % 7 = 0, so 1 January
    // was a Sunday and the week is (9 + 0) / 7 + 1 = 2.
    const int firstWeekday = (date.Weekday - 1 - (date.DayOfYear - 1) % 7 + 7) % 7; // of 1 January, Sunday 0
    return (date.DayOfYear - 1 + firstWeekday) / 7 + 1;
}

// Writes the date and time codes of a section one by one.
class DateWriter {
public:
    // twelveHour_ is fixed from the whole section because an "h" can come before the "AM/PM" that
    // decides it.
    DateWriter(const DateParts& date, std::string_view section, const FormatLocale& locale)
        : date_(date), section_(section), locale_(locale), twelveHour_(HasHalfDayCode(section)) {}

    // i_ is shared with the handlers: each leaves it on the last character it consumed, and the
    // loop's increment moves on to the next code.
    std::string Write() {
        for (i_ = 0; i_ < section_.size(); ++i_) {
            WriteCode();
        }
        return text_;
    }

private:
    void WriteCode() {
        const char c = section_[i_];
        switch (AsciiCase::Lower(c)) {
        case '\\':
            if (i_ + 1 < section_.size()) {
                text_ += section_[++i_];
            }
            return;
        case '"': {
            const std::size_t end = std::min(section_.find('"', i_ + 1), section_.size());
            text_ += section_.substr(i_ + 1, end - i_ - 1);
            i_ = end;
            return;
        }
        case ':':
            text_ += locale_.TimeSeparator;
            return;
        case '/':
            text_ += locale_.DateSeparator;
            return;
        case 'c':
            text_ += GeneralDate(date_, locale_);
            afterHour_ = false;
            return;
        case 'd':
            Day(Take('d', 6));
            return;
        case 'w':
            text_ += std::to_string(Take('w', 2) == 1 ? date_.Weekday : WeekOfYear(date_));
            return;
        case 'm': {
            // Read before Take, which clears afterHour_ for every letter but 'h'.
            const bool afterHour = afterHour_;
            Month(Take('m', 4), afterHour);
            return;
        }
        case 'q':
            Take('q', 1);
            text_ += std::to_string((date_.Month - 1) / 3 + 1);
            return;
        case 'y':
            Year(Take('y', 4));
            return;
        case 'h':
            Hour(Take('h', 2));
            return;
        case 'n':
            Number(date_.Minute, Take('n', 2));
            return;
        case 's':
            Number(date_.Second, Take('s', 2));
            return;
        case 't':
            // Only a run of five or more is the long-time code; it consumes exactly five, and
            // shorter runs fall through so each 't' is copied as a literal.
            if (RunLength(section_, i_, 't') >= 5) {
                Take('t', 5);
                text_ += FormatDateSection(date_, locale_.LongTime, locale_);
                return;
            }
            break;
        case 'a':
            if (HalfDay()) {
                return;
            }
            break;
        default:
            break;
        }
        text_ += c;
    }

    // Consumes a run of one code letter, at most max long; returns its length.
    std::size_t Take(char lower, std::size_t max) {
        // Longer runs are cut into pieces: "mmmmm" takes four now and the fifth on the next pass.
        // The run holds at least the current character, so i_ += length - 1 leaves i_ on its last
        // character.
        const std::size_t length = std::min(RunLength(section_, i_, lower), max);
        i_ += length - 1;
        // Any other code ends the hour context, so in "h:mm" the "mm" is minutes but in "hh dd mm"
        // it is the month.
        if (lower != 'h') {
            afterHour_ = false;
        }
        return length;
    }

    void Number(int value, std::size_t length) {
        text_ += length == 1 ? std::to_string(value) : TwoDigits(value);
    }

    void Day(std::size_t length) {
        const std::string day = EnglishDayNames[date_.Weekday - 1];
        switch (length) {
        case 1:
        case 2:
            Number(date_.Day, length);
            break;
        case 3:
            text_ += day.substr(0, 3);
            break;
        case 4:
            text_ += day;
            break;
        case 5:
            text_ += FormatDateSection(date_, locale_.ShortDate, locale_);
            break;
        default:
            text_ += FormatDateSection(date_, locale_.LongDate, locale_);
            break;
        }
    }

    // "m" and "mm" right after an hour are minutes.
    void Month(std::size_t length, bool afterHour) {
        if (afterHour && length <= 2) {
            Number(date_.Minute, length);
        } else if (length <= 2) {
            Number(date_.Month, length);
        } else {
            const std::string month = EnglishMonthNames[date_.Month - 1];
            text_ += length == 3 ? month.substr(0, 3) : month;
        }
    }

    void Year(std::size_t length) {
        // A single "y" is the day of the year; "yyy" is two year digits followed by the day of the
        // year, so day 45 of 2024 gives "2445".
        if (length == 1) {
            text_ += std::to_string(date_.DayOfYear);
        } else if (length == 4) {
            text_ += std::to_string(date_.Year);
        } else {
            text_ += TwoDigits(date_.Year % 100);
            if (length == 3) {
                text_ += std::to_string(date_.DayOfYear);
            }
        }
    }

    void Hour(std::size_t length) {
        int hour = date_.Hour;
        if (twelveHour_) {
            // 0 and 12 both show as 12, 13 as 1.
            hour = hour % 12 == 0 ? 12 : hour % 12;
        }
        Number(hour, length);
        afterHour_ = true;
    }

    // "AM/PM", "am/pm", "A/P", "a/p" or "AMPM" at the current position.
    bool HalfDay() {
        const bool pm = date_.Hour >= 12;
        // Only the first letter's case picks upper or lower output, so "Am/pm" writes "AM" or
        // "PM".
        const bool upper = section_[i_] == 'A';
        std::string written;
        std::size_t length = 0;
        if (StartsWithIgnoringCase(section_, i_, "am/pm")) {
            written = pm ? "PM" : "AM";
            length = 5;
        } else if (StartsWithIgnoringCase(section_, i_, "a/p")) {
            written = pm ? "P" : "A";
            length = 3;
        } else if (StartsWithIgnoringCase(section_, i_, "ampm")) {
            text_ += pm ? locale_.PM : locale_.AM;
            i_ += 3;
            return true;
        } else {
            return false;
        }
        text_ += upper ? written : AsciiCase::ToLower(written);
        i_ += length - 1;
        return true;
    }

    const DateParts& date_;
    std::string_view section_;
    const FormatLocale& locale_;
    bool twelveHour_;
    bool afterHour_ = false;
    std::size_t i_ = 0;
    std::string text_;
};

} // namespace

std::string FormatDateSection(const DateParts& date, std::string_view section, const FormatLocale& locale) {
    return DateWriter(date, section, locale).Write();
}

std::string GeneralDate(const DateParts& date, const FormatLocale& locale) {
    std::string text;
    if (date.HasDate) {
        text = FormatDateSection(date, locale.ShortDate, locale);
    }
    // A value with neither part still writes the long-time pattern rather than nothing.
    if (date.HasTime || !date.HasDate) {
        text += (text.empty() ? "" : " ") + FormatDateSection(date, locale.LongTime, locale);
    }
    return text;
}

} // namespace VbFormatParts

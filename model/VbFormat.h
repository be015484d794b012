#pragma once

#include "Variant.h"

#include <optional>
#include <string>

// What the Format function takes from the regional settings.
struct FormatLocale {
    char DecimalSeparator = '.';
    char ThousandsSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string Currency = "$#,##0.00;($#,##0.00)";
    std::string ShortDate = "m/d/yyyy";
    std::string LongDate = "dddd, mmmm d, yyyy";
    std::string MediumDate = "dd-mmm-yy";
    std::string LongTime = "h:nn:ss AM/PM";
    std::string MediumTime = "hh:nn AM/PM";
    std::string ShortTime = "hh:nn";
    std::string AM = "AM";
    std::string PM = "PM";

    // The settings of English (United States).
    static const FormatLocale& EnglishUS();
};

// The language's Format function: the value formatted by a named format
// ("Currency", "Short Date", any letter case) or by a format expression of
// number, date or text sections. Text that reads as a number or a date is
// formatted as one; text that reads as neither keeps a number or date format
// from applying. An empty format gives the value as text. None when the value
// cannot be formatted (a date outside the language's range, an object).
std::optional<std::string> VbFormat(const Variant& value, const std::string& format,
                                    const FormatLocale& locale);

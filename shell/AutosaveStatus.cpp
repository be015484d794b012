/*
 * Formats the autosave status time on a 12-hour clock; e.g. hour 13, minute 5 gives "Autosaved at
 * 1:05 pm".
 */
#include "AutosaveStatus.h"

std::string AutosavedAtText(int hour, int minute) {
    const int clockHour = hour % 12 == 0 ? 12 : hour % 12;
    const std::string minutes = (minute < 10 ? "0" : "") + std::to_string(minute);
    return "Autosaved at " + std::to_string(clockHour) + ":" + minutes + (hour < 12 ? " am" : " pm");
}

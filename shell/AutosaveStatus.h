#pragma once

#include <string>

// The status text after an autosave: "Autosaved at " and the time as
// "h:mm am/pm", on the 12-hour clock without a leading zero (hour 0 is 12).
std::string AutosavedAtText(int hour, int minute);

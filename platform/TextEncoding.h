#pragma once

#include <string>
#include <string_view>

// Model text is held as Windows-1252 bytes, as the data file and the
// generated files hold it; Linux speaks UTF-8. Every crossing between the two
// (widgets, boxes, settings values that are not paths, standard error, file
// names made from class names) goes through this one pair. Paths are the file
// system's own bytes and never pass through here.

// Every byte has a character: the five bytes Windows-1252 leaves undefined
// become the C1 controls of the same number, so any text survives the trip
// there and back.
std::string Win1252ToUtf8(std::string_view text);

struct Win1252Text {
    std::string Text;
    // True when a character had no Windows-1252 byte (or the input was not
    // valid UTF-8) and was replaced by "?": a window can refuse the entry.
    bool Lossy = false;
};

Win1252Text Utf8ToWin1252(std::string_view text);

#pragma once

#include "TextEncoding.h"

#include <QString>
#include <string>
#include <string_view>

// Model text (Windows-1252 bytes) into a widget and back, through the one
// conversion pair. Paths never pass through here: they are the file
// system's bytes (QString::fromLocal8Bit / toLocal8Bit).
QString ToQString(std::string_view win1252);

// The widget's text as model text; Lossy tells that a character had no
// Windows-1252 byte and became "?".
Win1252Text FromQString(const QString& text);

#pragma once

#include "TextEncoding.h"

#include <string>

// Names cross between the data source's UTF-8 and model text here.

inline std::string ModelText(const std::string& utf8) {
    return Utf8ToWin1252(utf8).Text;
}

inline std::string DataSourceText(const std::string& modelText) {
    return Win1252ToUtf8(modelText);
}

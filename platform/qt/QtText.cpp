/*
 * Model text crosses into Qt and back by way of UTF-8.
 */
#include "QtText.h"

QString ToQString(std::string_view win1252) {
    return QString::fromStdString(Win1252ToUtf8(win1252));
}

Win1252Text FromQString(const QString& text) {
    return Utf8ToWin1252(text.toStdString());
}

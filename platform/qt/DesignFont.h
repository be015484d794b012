#pragma once

#include <QFont>
#include <QString>

// The font a design names, at its point size. "Tahoma" and "MS Sans Serif"
// are not on Linux desktops; they fall back to the default sans-serif face.
QFont DesignFont(const QString& family, double pointSize, bool bold = false);

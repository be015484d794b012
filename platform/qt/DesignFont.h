#pragma once

#include <QFont>
#include <QString>

// The font a design names, at its point size. "Tahoma" and "MS Sans Serif"
// are not on Linux desktops; they fall back to the default sans-serif face.
QFont DesignFont(const QString& family, double pointSize, bool bold = false);

// The font as it shows on this desktop: a family the desktop lacks in the
// default sans-serif face; the rest of the font as given. Controls keep the
// font they were given and show this one.
QFont ShownFont(const QFont& font);

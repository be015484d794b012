/*
 * Builds a design's font, taking the system general font's family when the named family isn't
 * installed. ShownFont applies that substitution to an existing font and keeps its other
 * attributes.
 */
#include "DesignFont.h"

#include <QFontDatabase>

QFont DesignFont(const QString& family, double pointSize, bool bold) {
    QFont font;
    if (QFontDatabase::hasFamily(family)) {
        font.setFamily(family);
    } else {
        font.setStyleHint(QFont::SansSerif);
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    }
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont ShownFont(const QFont& font) {
    QFont shown = font;
    shown.setFamily(DesignFont(font.family(), font.pointSizeF()).family());
    return shown;
}

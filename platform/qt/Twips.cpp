/*
 * Converts design twips to pixels and back at 15 twips a pixel, so 1440 twips place a widget 96
 * pixels in.
 */
#include "Twips.h"

#include <QWidget>
#include <cmath>

int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

double PixelsToTwips(int pixels) {
    return static_cast<double>(pixels) * kTwipsPerPixel;
}

void PlaceInTwips(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

#pragma once

class QWidget;

// Window sizes and positions of the design are in twips; Qt works in device
// independent pixels. One conversion serves every window: 15 twips a pixel,
// as at 96 dots an inch.
constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel, halves away from zero.
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);

// Gives a widget the place and size of the design, in twips within its parent.
void PlaceInTwips(QWidget* widget, double left, double top, double width, double height);

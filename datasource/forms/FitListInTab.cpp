/*
 * Places and sizes a data-source list inside its tab control in twips, converting the widgets'
 * pixel sizes to twips and back.
 */
#include "FitListInTab.h"

#include "Twips.h"

#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr double Margin = 50;
constexpr double ColumnMargin = 300;

double Twips(int pixels) {
    return PixelsToTwips(pixels);
}

} // namespace

namespace Globals {

void FitListInTab(QTreeWidget* list, const QTabWidget* tab) {
    if (list == nullptr) {
        return;
    }
    // Top and left are set in two moves, each keeping the other coordinate as it is.
    list->move(list->x(), TwipsToPixels(Margin));
    list->move(TwipsToPixels(Margin), list->y());
    if (tab != nullptr) {
        // A tab 6000 twips wide gives a list about 5900 wide, whose first column then gets about
        // 5600.
        if (const double width = Twips(tab->width()) - 2 * Margin; width >= 0) {
            list->resize(TwipsToPixels(width), list->height());
        }
        if (const double height = Twips(tab->height()) - Twips(tab->tabBar()->height()) - 2 * Margin;
            height >= 0) {
            list->resize(list->width(), TwipsToPixels(height));
        }
    }
    if (const double column = Twips(list->width()) - ColumnMargin; column >= 0) {
        // Stretching of the last section is turned off so that the first column keeps this width.
        list->header()->setStretchLastSection(false);
        list->setColumnWidth(0, TwipsToPixels(column));
    }
}

} // namespace Globals

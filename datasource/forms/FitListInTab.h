#pragma once

class QTabWidget;
class QTreeWidget;

namespace Globals {

// Fits a data-source list into its tab control: 50 twips from the top and
// the left of the page it lies on, 100 twips narrower than the tab control,
// as high as the tab control without its tab strip less 100 twips, and its
// first column 300 twips narrower than the list. Each step is done by
// itself: one that cannot be done (no tab control, a size below zero) is
// passed over and the others still are.
void FitListInTab(QTreeWidget* list, const QTabWidget* tab);

} // namespace Globals

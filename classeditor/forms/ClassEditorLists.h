#pragma once

#include "ClassEditorControls.h"

#include <string>

class QMouseEvent;
class QTreeWidget;
class QTreeWidgetItem;

// A list view of the class editor and its plain state.
namespace ClassEditorLists {

// Sets the columns, widths, tick boxes and selection mode of the list.
void ShowLayout(QTreeWidget* list, const ListState& state);
// Fills the list with the state's rows: text, sub-items, icon, tick, bold
// and selection; then sorts it as the state says and scrolls to ScrolledTo.
void ShowRows(QTreeWidget* list, const ListState& state);
// Shows a change of the rows in the items the list holds, so that its
// current row and scroll position stay: False, changing nothing, when the
// layout or the set of row keys differ from what it shows. Scrolls only
// when ScrolledTo changed.
bool UpdateRows(QTreeWidget* list, const ListState& shown, const ListState& state);
// The key of the row an item shows.
std::string KeyOf(const QTreeWidgetItem* item);
// Takes the person's selection and ticks back into the state.
void ReadRows(const QTreeWidget* list, ListState& state);

// The arguments of a list's MouseUp handler: the button and Shift bits, and
// the place in twips.
struct MouseUpArguments {
    int Button;
    int Shift;
    float x;
    float y;
};
MouseUpArguments MouseUpArgumentsOf(const QMouseEvent& event);

} // namespace ClassEditorLists

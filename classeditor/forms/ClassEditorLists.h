#pragma once

#include "ClassEditorControls.h"

class QTreeWidget;

// A list view of the class editor and its plain state.
namespace ClassEditorLists {

// Sets the columns, widths, tick boxes and selection mode of the list.
void ShowLayout(QTreeWidget* list, const ListState& state);
// Fills the list with the state's rows: text, sub-items, icon, tick, bold
// and selection.
void ShowRows(QTreeWidget* list, const ListState& state);
// Takes the person's selection and ticks back into the state.
void ReadRows(const QTreeWidget* list, ListState& state);

} // namespace ClassEditorLists

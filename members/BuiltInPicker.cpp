/*
 * Holds the rows and selection shared by the three built-in pickers; subclasses fill the rows
 * through Offer and supply AddSelected and DisplayList. cmdOK_Click walks the rows from top to
 * bottom, hands each selected one to AddSelected, then calls DisplayList once.
 */
#include "BuiltInPicker.h"

#include <algorithm>

BuiltInPicker::BuiltInPicker(const ProgramContext& context, EditorState& state, EditorView& view,
                             const BuiltInPickerLayout& layout)
    : context_(&context), state_(&state), view_(&view), layout_(&layout) {}

void BuiltInPicker::SetSelected(std::size_t row, bool selected) {
    // at throws std::out_of_range for a position past the end.
    rows_.at(row).Selected = selected;
}

void BuiltInPicker::SelectRows(const std::vector<std::string>& keys) {
    for (BuiltInRow& row : rows_) {
        // Rows with an empty Key, such as event rows, are never selected by key, even when keys
        // holds an empty string.
        if (!row.Key.empty() && std::ranges::find(keys, row.Key) != keys.end()) {
            row.Selected = true;
        }
    }
}

void BuiltInPicker::SelectAll() {
    for (BuiltInRow& row : rows_) {
        row.Selected = true;
    }
}

bool BuiltInPicker::HasSelection() const {
    return std::ranges::any_of(rows_, &BuiltInRow::Selected);
}

void BuiltInPicker::cmdOK_Click() {
    for (const BuiltInRow& row : rows_) {
        if (row.Selected) {
            AddSelected(row);
        }
    }
    DisplayList();
}

void BuiltInPicker::Offer(const BuiltInEntry& entry, bool keyed) {
    const std::string name(entry.Name);
    // Offered is called only once the name is known to be free in MOXMembers.
    if (Class().MOXMembers()->Item(name) || !entry.Offered(State())) {
        return;
    }
    rows_.push_back(
        {.Key = keyed ? name : std::string(), .Text = name, .Description = std::string(entry.Description)});
}

/*
 * Stores each editor list's rows for tests to read back, counts DisplayProperties calls before
 * running the test's hook, and marks selected rows.
 */
#include "RecordingEditorView.h"

#include <algorithm>

std::vector<EditorRow> RecordingEditorView::Rows(EditorList list) const {
    const auto found = lists_.find(list);
    // A list that was never filled reads as empty.
    return found == lists_.end() ? std::vector<EditorRow>{} : found->second;
}

void RecordingEditorView::DisplayProperties() {
    ++DisplayPropertiesCalls;
    if (OnDisplayProperties) {
        OnDisplayProperties();
    }
}

void RecordingEditorView::Select(const std::vector<std::string>& keys) {
    for (EditorRow& row : lists_[EditorList::lstProperties]) {
        row.Selected = std::ranges::find(keys, row.Key) != keys.end();
    }
}

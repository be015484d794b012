/*
 * Builds a dialog control's starting state, and looks up list rows either by key or as the first
 * selected one; each look-up gives a pointer into Rows, or null.
 */
#include "ControlState.h"

#include <algorithm>
#include <utility>

ControlState NamedControl(std::string name, std::string caption) {
    return {.Name = std::move(name), .Caption = std::move(caption)};
}

ListRow* ListState::Find(const std::string& key) {
    // The pointer stays valid only while Rows is not resized.
    const auto found = std::ranges::find(Rows, key, &ListRow::Key);
    return found == Rows.end() ? nullptr : &*found;
}

ListRow* ListState::FirstSelected() {
    const auto found = std::ranges::find_if(Rows, &ListRow::Selected);
    return found == Rows.end() ? nullptr : &*found;
}

const ListRow* ListState::FirstSelected() const {
    return const_cast<ListState*>(this)->FirstSelected();
}

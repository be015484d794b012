/*
 * Keeps the keys of both list models unique through one shared check, and builds the row keys that
 * let repeated names all be listed.
 */
#include "ObjectList.h"

#include "VbError.h"

namespace {

// Inserting is the test: a repeated key throws before the caller adds its item, so the list stays
// as it was.
void RequireNewKey(std::unordered_set<std::string>& keys, const std::string& key) {
    if (!keys.insert(key).second) {
        throw VbError(ListErrors::KeyNotUnique, "Key is not unique in collection");
    }
}

} // namespace

ListItem& ObjectList::Add(const std::string& key, const std::string& text, const std::string& icon) {
    RequireNewKey(keys_, key);
    return items_.emplace_back(ListItem{.Key = key, .Text = text, .Icon = icon});
}

void ObjectList::Clear() {
    items_.clear();
    keys_.clear();
}

void ImageComboList::Add(const std::string& key, const std::string& text, const std::string& image) {
    RequireNewKey(keys_, key);
    items_.push_back(ComboItem{key, text, image});
}

void ImageComboList::Clear() {
    items_.clear();
    keys_.clear();
}

// Each retry appends the current position and then counts up: "Orders" at position 3 with "Orders"
// used gives "Orders (3)", and with that used too "Orders (4)".
std::string UniqueKey(const std::string& name, std::size_t position, std::set<std::string>& used) {
    std::string key = name;
    while (!used.insert(key).second) {
        key = name + " (" + std::to_string(position) + ")";
        ++position;
    }
    return key;
}

#pragma once

#include "ProgramContext.h"

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

// The data-source lists as plain models: the fillers fill them and the window
// code shows them (datasource/forms). Text is model text (Windows-1252).

// One item of a one-column list view.
struct ListItem {
    std::string Key;
    std::string Text;
    std::string Tag;
    std::string Icon; // image key of the icon and small icon; empty for none
    OleColor ForeColor = 0;
    bool Bold = false;
    // The catalogue's name holds characters that model text lacks: Text
    // shows "?" for them, and no class can be made from the item.
    bool NameLost = false;
    // A listed table as the catalogue spells it (UTF-8): its schema, empty
    // for the data source's default one, and its name. A drop makes the
    // class from this table, which Text and Tag may not name alone.
    std::string CatalogueSchema;
    std::string CatalogueName;
};

// A list view with one column, as a filler leaves it.
class ObjectList {
public:
    // The list's width in twips, as the window has it; the column is sized from it.
    double Width = 0;
    std::string ColumnHeader;
    double ColumnWidth = 0; // twips
    bool Visible = true;

    const std::vector<ListItem>& Items() const { return items_; }
    // Appends an item; a key already in the list raises error 35602, as a
    // list view's keyed add does.
    ListItem& Add(const std::string& key, const std::string& text, const std::string& icon = {});
    void Clear();

private:
    std::vector<ListItem> items_;
    std::unordered_set<std::string> keys_;
};

// One item of an image combo.
struct ComboItem {
    std::string Key;
    std::string Text;
    std::string Image; // image and selected image; empty for none
};

// An image combo, as a filler leaves it.
class ImageComboList {
public:
    bool Visible = true;

    const std::vector<ComboItem>& Items() const { return items_; }
    // Appends an item; a key already in the list raises error 35602.
    void Add(const std::string& key, const std::string& text, const std::string& image = {});
    void Clear();

private:
    std::vector<ComboItem> items_;
    std::unordered_set<std::string> keys_;
};

// A row key: the name, or for a name already used the name with the row's
// position (then the next), so every row is listed; used takes the key.
std::string UniqueKey(const std::string& name, std::size_t position, std::set<std::string>& used);

namespace ListErrors {
inline constexpr long KeyNotUnique = 35602;
}

#pragma once

#include <string>
#include <vector>

// What the schema readers and the built-in pickers do to the class editor's
// window. The class editor implements it on its widgets; tests record it. All
// text is model text.

// The editor's list views that the schema readers fill.
enum class EditorList {
    lstProperties,   // the field properties, with tick boxes
    lstParentFields, // the parent table's columns
    lstFields,       // this table's columns
    lstJoins,        // the relationships, each row tagged with its KeyName
};

// The labels above the two column lists.
enum class EditorLabel { lblParent, lblCurrentTable };

// One row of a list view.
struct EditorRow {
    std::string Key;
    std::string Text;
    std::string SubItem1;
    bool Checked = false;
    std::string Icon; // image key of the large and the small icon
    std::string Tag;
    bool Selected = false;
};

// The state of the Table Name box txtTableName.
struct TableNameBox {
    bool Enabled = false;
    bool ReadOnly = true;
    int TabIndex = 0;
};

class EditorView {
public:
    virtual ~EditorView() = default;

    virtual void ClearRows(EditorList list) = 0;
    virtual void AddRow(EditorList list, const EditorRow& row) = 0;
    // The rows in list order, each with its selection.
    virtual std::vector<EditorRow> Rows(EditorList list) const = 0;

    // lstProperties: whether several rows may be selected, and whether it shows.
    virtual void SetMultiSelect(bool multiSelect) = 0;
    virtual void SetVisible(bool visible) = 0;

    virtual void SetCaption(EditorLabel label, const std::string& caption) = 0;
    virtual void SetTableNameBox(const TableNameBox& box) = 0;

    // The editor's DisplayProperties: refills the field list from the class,
    // reading the table again.
    virtual void DisplayProperties() = 0;
    // The editor's refills of its method, event and additional-property
    // lists from the class; the last selects the row of that key.
    virtual void DisplayMethods() = 0;
    virtual void DisplayEvents() = 0;
    virtual void DisplayPlusProperties(const std::string& SelectedItemKey) = 0;
    // Unloads the class editor.
    virtual void CloseEditor() = 0;
};

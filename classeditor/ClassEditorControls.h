#pragma once

#include <array>
#include <string>
#include <vector>

// The class editor's controls as plain state: what the dialog shows, what
// the logic reads back, and what tests compare. Texts are model text; sizes
// and positions are twips.

// A box, label, frame, check box or button.
struct ControlState {
    std::string Name;    // the design name
    std::string Text;    // a box's text
    bool Lossy = false;  // a typed character of Text had no Windows-1252 byte
    std::string Caption; // a label's, frame's, check box's or button's caption
    int Value = 0;       // a check box: 0 cleared, 1 ticked, 2 grey
    bool Enabled = true;
    bool ReadOnly = false;
    bool Visible = true;
    std::string Tag;
    int TabIndex = 0;
    double Left = 0;
    double Width = 0;
};

// One row of a list view.
struct ListRow {
    std::string Key;
    std::string Text;
    std::vector<std::string> SubItems; // the columns after the first
    std::string Icon;                  // image key of the large and the small icon
    std::string Tag;
    bool Checked = false;
    bool Bold = false;
    bool Selected = false;

    bool operator==(const ListRow&) const = default;
};

// A list view in report view.
struct ListState {
    std::string Name;
    std::vector<std::string> Columns;
    std::vector<double> ColumnWidths;
    std::vector<ListRow> Rows;
    bool Checkboxes = false;
    bool MultiSelect = true;
    bool Enabled = true;
    bool Visible = true;
    double Left = 0;
    double Width = 0;
    // The key of the row last scrolled into view; empty for none.
    std::string ScrolledTo;
    // Header sorting: off until a header click; then by the column SortKey
    // in the one order of all columns, which every click flips, so that the
    // first click sorts ascending.
    bool Sorted = false;
    int SortKey = 0;
    bool SortDescending = true;

    ListRow* Find(const std::string& key);
    // The first selected row in list order; null for none.
    ListRow* FirstSelected();
    const ListRow* FirstSelected() const;
    bool operator==(const ListState&) const = default;
};

// One tab of tabMain.
struct TabState {
    std::string Caption;
    bool Visible = true;
};

// One tool of the popup bands of actBar. The list popups set Visible,
// Caption and Checked for the selected row before a band opens.
struct ToolState {
    std::string Band;
    std::string Name;
    std::string Caption;
    std::string Description;
    bool Checkable = false;
    bool Visible = true;
    bool Checked = false;

    bool operator==(const ToolState&) const = default;
};

struct ClassEditorControls {
    ClassEditorControls();

    std::string Caption; // the window's caption
    std::array<TabState, 6> Tabs;
    int Tab = 0; // the tab shown

    ControlState fraTable, fraClass, fraCollections, fraRelationship, fraProperties;
    ControlState txtParentClassName, txtTableName, txtClassName, txtCollectionName;
    ControlState chkGenerateCollection, chkNewKey, chkIncludeAddExisting;
    ControlState lblReadOnly, lblHelp, lblParent, lblCurrentTable, lblRelationshipHelp, lblRelationships;
    ControlState lblProperties, lblPlusProperties, lblMethods, lblEvents;
    ControlState cmdOK, cmdCancel, cmdAddRelationship;

    ListState lstProperties, lstPlusProperties, lstParentFields, lstFields, lstJoins, lstMethods, lstEvents;

    // The tools of the five popup bands, band by band in menu order.
    std::vector<ToolState> Tools;

    // The control the logic last put the focus on, and how many times it
    // has; the window moves the focus when the count changes.
    std::string Focus;
    int FocusMoves = 0;

    // Every control and list by design name, in design order.
    std::vector<ControlState*> Controls();
    std::vector<ListState*> Lists();
    ControlState* FindControl(const std::string& name);
    ListState* FindList(const std::string& name);
    // Tool names are unique across the bands; null for an unknown name.
    ToolState* FindTool(const std::string& name);
};

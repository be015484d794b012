#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The controls of a dialog as its logic keeps them: what the window shows,
// what the logic reads back and what tests compare, without widgets. One
// renderer in platform/qt shows these on any form. Texts are model text;
// places are twips.

// A place inside a control's frame, in twips.
struct TwipsRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const TwipsRect&) const = default;
};

// A box, label, frame, picture, check box, option button or button.
struct ControlState {
    std::string Name;      // the design name, which the form's widget carries
    std::string Container; // the frame holding it; empty on the form itself
    std::string Caption;   // a label's, frame's, box caption's or button's
    std::string Text;      // a box's text
    bool Lossy = false;    // a typed character of Text had no Windows-1252 byte
    int Value = 0;         // check box: 0 cleared, 1 ticked, 2 grey; option button: 1 chosen
    bool Enabled = true;
    bool Visible = true;
    bool Locked = false; // the user cannot type
    std::string Tag;
    int TabIndex = 0;
    std::optional<TwipsRect> Place;         // only where the logic decides the place
    std::optional<std::uint32_t> ForeColor; // OLE colour; none: the form's
    std::optional<std::uint32_t> BackColor;
    bool Focusable = true;
    // The selection a focus rule made; the form applies it as the box gets
    // the focus.
    int SelStart = 0;
    int SelLength = 0;
};

// A control as a dialog's logic first holds it: its design name and caption.
ControlState NamedControl(std::string name, std::string caption = {});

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

// One tab of a tab control.
struct TabState {
    std::string Caption;
    bool Visible = true;

    bool operator==(const TabState&) const = default;
};

// One tool of a command bar's popup bands. A list's popup sets Visible,
// Caption and Checked for the selected row before its band opens.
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

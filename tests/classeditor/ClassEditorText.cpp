/*
 * Turns a frmAddEditClass into plain text for comparing against fixtures. ClassEditorText writes
 * the form's variables, tab and focus, then one line per tab. It then asks ControlLine for one
 * line per control, and ListText for a header line plus one indented line per row of each list.
 * The helpers leave out anything still at its usual value (empty text, enabled, visible, tab index
 * zero, no placement), so each line names only what is set.
 */
#include "ClassEditorText.h"

#include <sstream>

namespace {

std::string Flag(bool value) {
    return value ? "True" : "False";
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Uses the stream's default formatting, so 1440 prints as "1440", 0.5 as "0.5" and 1234567.0 as
// "1.23457e+06".
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string ControlLine(const ControlState& c) {
    std::string line = c.Name + ":";
    if (!c.Text.empty()) {
        line += " Text=" + Quoted(c.Text);
    }
    if (!c.Caption.empty()) {
        line += " Caption=" + Quoted(c.Caption);
    }
    // Only controls whose name begins with "chk" show Value, so a text box whose Value is 0 prints
    // no Value at all.
    if (c.Name.starts_with("chk")) {
        line += " Value=" + std::to_string(c.Value);
    }
    line += std::string(c.Enabled ? "" : " disabled") + (c.Visible ? "" : " hidden") +
            (c.Locked ? " read-only" : "");
    if (c.TabIndex != 0) {
        line += " TabIndex=" + std::to_string(c.TabIndex);
    }
    if (c.Place) {
        line += " Left=" + Number(c.Place->Left) + " Width=" + Number(c.Place->Width);
    }
    if (!c.Tag.empty()) {
        line += " Tag=" + Quoted(c.Tag);
    }
    return line + "\n";
}

std::string ListText(const ListState& list) {
    std::string text = list.Name + ":";
    // Reads ColumnWidths by the same index as Columns, so a list needs at least as many widths as
    // it has columns.
    for (std::size_t i = 0; i < list.Columns.size(); ++i) {
        text += " " + Quoted(list.Columns[i]) + "=" + Number(list.ColumnWidths[i]);
    }
    text += " Left=" + Number(list.Left) + " Width=" + Number(list.Width);
    text += std::string(list.MultiSelect ? " multi-select" : " single-select") +
            (list.Enabled ? "" : " disabled") + (list.Visible ? "" : " hidden");
    if (!list.ScrolledTo.empty()) {
        text += " ScrolledTo=" + Quoted(list.ScrolledTo);
    }
    text += "\n";
    for (const ListRow& row : list.Rows) {
        text += "  " + row.Key + " | " + row.Text;
        for (const std::string& subItem : row.SubItems) {
            text += " | " + subItem;
        }
        text += " | " + row.Icon + " | " + row.Tag;
        // The tick state appears only when the list has checkboxes; a row in a list without them
        // prints neither ticked nor unticked.
        text += std::string(list.Checkboxes ? (row.Checked ? " | ticked" : " | unticked") : "") +
                (row.Bold ? " | bold" : "") + (row.Selected ? " | selected" : "") + "\n";
    }
    return text;
}

} // namespace

std::string ClassEditorText(frmAddEditClass& editor) {
    ClassEditorControls& c = editor.Controls;
    std::ostringstream out;
    out << "Loaded " << Flag(!editor.Unloaded()) << "\n"
        << "Caption " << Quoted(c.Caption) << "\n"
        << "FormMode " << editor.FormMode << " TableName " << Quoted(editor.TableName) << " ParentClassName "
        << Quoted(editor.ParentClassName) << " TableType " << editor.TableType << " ReadOnly "
        << Flag(editor.ReadOnly) << " SetKeysManually " << Flag(editor.SetKeysManually) << "\n"
        << "ClassChanged " << Flag(editor.ClassChanged()) << "\n"
        << "WorkingClass " << (editor.WorkingClass ? Quoted(editor.WorkingClass->ClassName) : "none") << "\n"
        << "Tab " << c.Tab << " Focus " << (c.Focus.empty() ? "none" : c.Focus) << "\n";
    for (std::size_t i = 0; i < c.Tabs.size(); ++i) {
        out << "tab " << i << " " << Quoted(c.Tabs[i].Caption) << (c.Tabs[i].Visible ? "" : " hidden")
            << "\n";
    }
    // Lines follow the order that Controls() and Lists() give, so a fixture changes whenever that
    // order does.
    for (const ControlState* control : c.Controls()) {
        out << ControlLine(*control);
    }
    for (const ListState* list : c.Lists()) {
        out << ListText(*list);
    }
    return out.str();
}

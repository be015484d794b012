#pragma once

#include "ArgumentDialog.h"
#include "ParameterList.h"
#include "ProgramContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One row of lstArgue.
struct ArgumentRow {
    std::string Key;       // the argument's VariableName
    std::string Text;      // the signature text of the argument
    std::string IndexText; // "Index" column: the Index as "00"
    int Index = 0;         // the number the rows sort by
};

// Which of popArgue's tools a right-click enables; New stays as it is.
struct ArgueToolStates {
    bool Edit = false;
    bool Delete = false;
    bool MoveUp = false;
    bool MoveDown = false;
};

// The argument list lstArgue of the method and event editors, on the
// member's argument list: rows in Index order, one selected row, and the
// five tools New, Edit, Delete, MoveUp and MoveDown, which change the
// member in place at once and tell the editor so.
class ArgumentList {
public:
    // HideOptional: event parameters have no Optional setting, default value
    // or array flag. Modified runs after every tool that changes the list.
    ArgumentList(const ProgramContext& context, ArgumentDialog& dialog, bool HideOptional,
                 std::function<void()> Modified);

    // The member's argument list, shown at once.
    void SetArguments(std::shared_ptr<ParameterList> Arguments);
    // Refills the rows from the member's argument list.
    void DisplayArguments();

    const std::vector<ArgumentRow>& Rows() const { return rows_; }
    // The selected row's key; empty for none.
    const std::string& SelectedKey() const { return selectedKey_; }
    // A key the rows lack selects nothing.
    void Select(const std::string& key);

    // The tools' states for the popup at a right-click.
    ArgueToolStates PopupStates() const;
    // A key in the list (key code, shift bits); a key that ran a move tool is
    // swallowed (KeyCode set to 0).
    void KeyDown(short& KeyCode, short Shift);
    void DblClick();
    // Runs a tool by name; a name outside the five does nothing.
    void ToolClick(const std::string& ToolName);

private:
    // The selected row's position in Rows(); -1 for none.
    int SelectedRow() const;
    std::shared_ptr<MOXParameter> ArgumentOfRow(int row) const;
    void Changed(const std::string& selectKey);

    void NewArgument();
    void EditArgument();
    void DeleteArgument();
    void MoveUp();
    void MoveDown();

    const ProgramContext* context_;
    ArgumentDialog* dialog_;
    bool hideOptional_;
    std::function<void()> modified_;
    std::shared_ptr<ParameterList> arguments_;
    std::vector<ArgumentRow> rows_;
    std::string selectedKey_;
};

// The row text of an argument: "Optional ", "ByVal ", the name, "()", " as ",
// the type and "=" with the default value, each where it applies.
std::string ArgumentText(const MOXParameter& argument);

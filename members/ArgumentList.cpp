/*
 * Keeps the argument list of the method and event editors in step with a member's ParameterList.
 * DisplayArguments rebuilds rows_ from the list and sorts them by Index. The selection is held as
 * a key, the VariableName, not as a position, so it survives re-sorting; it is cleared whenever no
 * row carries it. The tools, reached through ToolClick, KeyDown and DblClick, change the arguments
 * in place and end in Changed, which picks the key to select, redisplays and calls the editor's
 * Modified callback.
 */
#include "ArgumentList.h"

#include "JOVArguments.h"
#include "VbKeys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The Index as the format "00" writes it.
std::string TwoDigits(int index) {
    // The buffer of 16 holds any int with its sign; the width 2 is a minimum, so 7 gives "07", -3
    // gives "-03" and 123 gives "123".
    char text[16];
    std::snprintf(text, sizeof text, "%s%02d", index < 0 ? "-" : "", std::abs(index));
    return text;
}

} // namespace

std::string ArgumentText(const MOXParameter& argument) {
    // For example, an Optional ByVal array named Count of type Long with default 0 reads "Optional
    // ByVal Count() as Long=0".
    std::string text;
    if (argument.OptionalIndicator) {
        text += "Optional ";
    }
    if (argument.ByValIndicator) {
        text += "ByVal ";
    }
    text += argument.VariableName;
    if (argument.IsArray) {
        text += "()";
    }
    text += " as " + argument.ParameterDataType;
    if (!argument.DefaultValue.empty()) {
        text += "=" + argument.DefaultValue;
    }
    return text;
}

ArgumentList::ArgumentList(const ProgramContext& context, ArgumentDialog& dialog, bool HideOptional,
                           std::function<void()> Modified)
    : context_(&context), dialog_(&dialog), hideOptional_(HideOptional), modified_(std::move(Modified)),
      arguments_(std::make_shared<JOVArguments>()) {}

void ArgumentList::SetArguments(std::shared_ptr<ParameterList> Arguments) {
    arguments_ = std::move(Arguments);
    // The selection is cleared before display, because a key from the previous list could match a
    // row of the new one.
    selectedKey_.clear();
    DisplayArguments();
}

// Rows stand in Index order by number, so more than 99 arguments keep
// their order; equal numbers keep the list's order.
void ArgumentList::DisplayArguments() {
    rows_.clear();
    for (const auto& argument : *arguments_) {
        rows_.push_back(
            {argument->VariableName, ArgumentText(*argument), TwoDigits(argument->Index), argument->Index});
    }
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const ArgumentRow& a, const ArgumentRow& b) { return a.Index < b.Index; });
    // The selected key may have been removed or renamed; a key that matches no row is dropped so
    // that SelectedKey and SelectedRow agree.
    if (SelectedRow() < 0) {
        selectedKey_.clear();
    }
}

void ArgumentList::Select(const std::string& key) {
    selectedKey_ = key;
    if (SelectedRow() < 0) {
        selectedKey_.clear();
    }
}

ArgueToolStates ArgumentList::PopupStates() const {
    const int row = SelectedRow();
    if (row < 0) {
        return {};
    }
    // MoveUp is off on the first row and MoveDown on the last; with no selection all four tools
    // are off.
    return {.Edit = true,
            .Delete = true,
            .MoveUp = row > 0,
            .MoveDown = row + 1 < static_cast<int>(rows_.size())};
}

// Insert runs New with or without a selection, while Delete and F2 need one. The moves need Ctrl
// as the only shift bit, so Ctrl+Shift+Up does nothing. The other keys leave KeyCode as it was.
void ArgumentList::KeyDown(short& KeyCode, short Shift) {
    const ArgueToolStates states = PopupStates();
    if (KeyCode == VbKeys::Delete && states.Delete) {
        ToolClick("Delete");
    } else if (KeyCode == VbKeys::Insert) {
        ToolClick("New");
    } else if (KeyCode == VbKeys::F2 && states.Edit) {
        ToolClick("Edit");
    } else if (KeyCode == VbKeys::Down && Shift == VbKeys::CtrlMask && states.MoveDown) {
        ToolClick("MoveDown");
        KeyCode = 0;
    } else if (KeyCode == VbKeys::Up && Shift == VbKeys::CtrlMask && states.MoveUp) {
        ToolClick("MoveUp");
        KeyCode = 0;
    }
}

void ArgumentList::DblClick() {
    if (SelectedRow() >= 0) {
        ToolClick("Edit");
    }
}

void ArgumentList::ToolClick(const std::string& ToolName) {
    if (ToolName == "New") {
        NewArgument();
        return;
    }
    // The other tools act on the selected row; without one they do nothing.
    if (SelectedRow() < 0) {
        return;
    }
    if (ToolName == "Edit") {
        EditArgument();
    } else if (ToolName == "Delete") {
        DeleteArgument();
    } else if (ToolName == "MoveUp") {
        MoveUp();
    } else if (ToolName == "MoveDown") {
        MoveDown();
    }
}

int ArgumentList::SelectedRow() const {
    if (selectedKey_.empty()) {
        return -1;
    }
    // This is a linear scan of the displayed rows, so an argument added to the list but not yet
    // redisplayed counts as unselected.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Key == selectedKey_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<MOXParameter> ArgumentList::ArgumentOfRow(int row) const {
    // The row must be a valid position in rows_; the argument is fetched from the list by that
    // row's key.
    return arguments_->Item(rows_[static_cast<std::size_t>(row)].Key);
}

// The key is set before DisplayArguments so that the redisplay can check it against the new rows,
// and modified_ runs last, once the rows are current.
void ArgumentList::Changed(const std::string& selectKey) {
    selectedKey_ = selectKey;
    DisplayArguments();
    modified_();
}

// A new argument after an Optional one must be Optional too.
void ArgumentList::NewArgument() {
    // The argument with the highest Index, not the last one in list order, decides both the new
    // number and whether Optional is forced. On an empty list highest is 0, so the first argument
    // gets Index 1.
    std::shared_ptr<MOXParameter> last;
    for (const auto& argument : *arguments_) {
        if (!last || argument->Index > last->Index) {
            last = argument;
        }
    }
    const int highest = last ? last->Index : 0;
    const bool forceOptional = last && last->OptionalIndicator;
    const std::shared_ptr<MOXParameter> argument =
        dialog_->AddArgument(forceOptional, hideOptional_, *arguments_);
    // A cancelled dialog or an empty name adds nothing and does not call Modified.
    if (!argument || argument->VariableName.empty()) {
        return;
    }
    argument->Index = static_cast<std::int16_t>(highest + 1);
    // The argument is keyed by its VariableName, the same key that the rows and the selection use.
    arguments_->AddExisting(argument, argument->VariableName);
    Changed(argument->VariableName);
}

void ArgumentList::EditArgument() {
    const std::shared_ptr<MOXParameter> entry = arguments_->Item(selectedKey_);
    bool nameChanged = false;
    std::string oldName;
    std::string newName;
    std::vector<std::shared_ptr<MOXParameter>> madeOptional;
    if (!dialog_->EditArgument(*entry, nameChanged, oldName, newName, hideOptional_, *arguments_,
                               madeOptional)) {
        return;
    }
    // The Optional flags for later arguments are applied only after OK.
    for (const auto& argument : madeOptional) {
        argument->OptionalIndicator = true;
    }
    std::string selectKey = entry->VariableName;
    if (nameChanged) {
        // The entry still stands under its old key: a copy takes the new one.
        const std::shared_ptr<MOXParameter> copy = arguments_->Item(oldName)->Clone();
        copy->VariableName = newName;
        arguments_->Remove(oldName);
        arguments_->AddExisting(copy, newName);
        selectKey = newName;
    }
    Changed(selectKey);
}

void ArgumentList::DeleteArgument() {
    const std::shared_ptr<MOXParameter> selected = arguments_->Item(selectedKey_);
    const MsgResult answer = context_->MessageBox(
        {.Text = "Are you sure you want to delete the " + selected->VariableName + " argument?",
         .Title = "Confirm Delete",
         .Buttons = MsgButtons::OKCancel,
         .Icon = MsgIcon::Question});
    if (answer == MsgResult::Cancel) {
        return;
    }
    // Later arguments close the gap: deleting Index 2 from 1, 2, 3 renumbers the third to 2.
    for (const auto& argument : *arguments_) {
        if (argument->Index > selected->Index) {
            --argument->Index;
        }
    }
    arguments_->Remove(selectedKey_);
    // After a delete, no row is selected.
    Changed({});
}

void ArgumentList::MoveUp() {
    const int row = SelectedRow();
    if (row <= 0) {
        return;
    }
    const std::shared_ptr<MOXParameter> previous = ArgumentOfRow(row - 1);
    const std::shared_ptr<MOXParameter> selected = ArgumentOfRow(row);
    if (selected->OptionalIndicator && !previous->OptionalIndicator) {
        const MsgResult answer = context_->MessageBox(
            {.Text = "Moving this Argument up will force the '" + previous->VariableName +
                     "' argument to become an 'Optional' parameter. Are you sure you want to do this?",
             .Title = "Optional Parameter Move Confirmation",
             .Buttons = MsgButtons::OKCancel,
             .Icon = MsgIcon::Question});
        if (answer == MsgResult::Cancel) {
            // Cancel only refills the rows; nothing changed, so Modified is not called.
            DisplayArguments();
            return;
        }
        previous->OptionalIndicator = true;
    }
    // Equal Indexes cannot trade places, so the selected one steps below its neighbour: 3 and 3
    // become 2 and 3, which sorts it first. Different Indexes are swapped: 2 and 3 become 3 and 2.
    if (selected->Index == previous->Index) {
        --selected->Index;
    } else {
        std::swap(selected->Index, previous->Index);
    }
    Changed(selected->VariableName);
}

// A required argument may move below an Optional one: nothing is asked.
void ArgumentList::MoveDown() {
    const int row = SelectedRow();
    if (row < 0 || row + 1 >= static_cast<int>(rows_.size())) {
        return;
    }
    const std::shared_ptr<MOXParameter> next = ArgumentOfRow(row + 1);
    const std::shared_ptr<MOXParameter> selected = ArgumentOfRow(row);
    // Equal Indexes are handled as in MoveUp, but the other way: 3 and 3 become 4 and 3, which
    // puts the selected argument after the next one.
    if (selected->Index == next->Index) {
        ++selected->Index;
    } else {
        std::swap(selected->Index, next->Index);
    }
    Changed(selected->VariableName);
}

#pragma once

#include "EditorState.h"
#include "EditorView.h"
#include "JOVClass.h"
#include "ProgramContext.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What tells the three built-in pickers' forms apart; the rest of their
// layout is shared.
struct BuiltInPickerLayout {
    std::string_view FormName;    // "frmBuiltInMethods"
    std::string_view Caption;     // "Select Built-in Method"
    std::string_view Instruction; // the text of lblInst
    std::string_view ListName;    // "lstMethods"
    std::string_view NameColumn;  // "Method Name"
    std::string_view Icon;        // "MethodPlus"
    double OKLeft = 0;            // twips; cmdCancel stands 1050 twips further right
};

// One catalogue entry: its name, the description the list shows beside it,
// and when a class may take it beyond not yet having a member of that name.
struct BuiltInEntry {
    std::string_view Name;
    std::string_view Description;
    bool (*Offered)(const EditorState& state);
};

// One row of a picker's list.
struct BuiltInRow {
    std::string Key; // the name; empty for an event row
    std::string Text;
    std::string Description;
    bool Selected = false;
};

// What the three pickers share: the list filled once, when the picker is
// made, from the class under edit as it stands; rows selected by a person or
// by code; OK adding the selected rows from top to bottom and refreshing the
// editor's list. Cancel is dropping the picker: the class stays as it was.
class BuiltInPicker {
public:
    virtual ~BuiltInPicker() = default;
    BuiltInPicker(const BuiltInPicker&) = delete;
    BuiltInPicker& operator=(const BuiltInPicker&) = delete;

    const BuiltInPickerLayout& Layout() const { return *layout_; }
    const std::vector<BuiltInRow>& Rows() const { return rows_; }

    // Selects or deselects the row at a position from 0; raises for none.
    void SetSelected(std::size_t row, bool selected);
    // Selects the rows with these keys; keys the list lacks are passed over.
    void SelectRows(const std::vector<std::string>& keys);
    void SelectAll();
    bool HasSelection() const;

    // Builds, registers and adds every selected row; a refused row does not
    // stop the others. Then the editor redisplays its list.
    void cmdOK_Click();

protected:
    BuiltInPicker(const ProgramContext& context, EditorState& state, EditorView& view,
                  const BuiltInPickerLayout& layout);

    // Adds a row for the entry when the class has no member of its name and
    // the entry's rule holds.
    void Offer(const BuiltInEntry& entry, bool keyed);
    // Registers the name in the class's MOXMembers, then adds the member to
    // its list under that name; a name already registered drops it after
    // the registry's "Duplicate Member Name" box.
    template <class List, class Member>
    void AddRegistered(List& list, std::shared_ptr<Member> member, const std::string& name) const {
        if (Class().MOXMembers()->Add(name, name)) {
            list.AddExisting(std::move(member), name);
        }
    }

    virtual void AddSelected(const BuiltInRow& row) = 0;
    virtual void DisplayList() = 0;

    const ProgramContext& Context() const { return *context_; }
    EditorState& State() const { return *state_; }
    EditorView& View() const { return *view_; }
    JOVClass& Class() const { return *state_->CurrentClass; }

private:
    const ProgramContext* context_;
    EditorState* state_;
    EditorView* view_;
    const BuiltInPickerLayout* layout_;
    std::vector<BuiltInRow> rows_;
};

#pragma once

#include "EditorState.h"
#include "EditorView.h"
#include "FieldsAsProperties.h"
#include "ProgramContext.h"

#include <string>
#include <vector>

// The class editor's field list over the field properties read from the
// class's table: its rows with their ticks and icons, the question about a
// missing table, and the refresh of the selected rows.
class EditorFields {
public:
    EditorFields(const ProgramContext& context, FieldsAsProperties& fields, EditorState& state,
                 EditorView& view);

    // Reads the table into the class's properties. False when the editor was
    // closed (a missing table answered Cancel or No).
    bool AddFieldsAsProperties();
    // Reads the table and refills lstProperties from the class.
    void DisplayFieldList();
    // Asks, then replaces the properties of the selected rows by new ones
    // made from the table, and redisplays the properties. A failed read
    // changes nothing.
    void RefreshSelectedFields();

private:
    bool AskTableMissing() const;
    std::string IconOf(const MOXProperty& property) const;
    bool AskToRefresh(const std::vector<EditorRow>& rows) const;

    const ProgramContext* context_;
    FieldsAsProperties* fields_;
    EditorState* state_;
    EditorView* view_;
};

#pragma once

#include "DataSourceConnection.h"
#include "EditorState.h"
#include "EditorView.h"
#include "KeysAndRelationships.h"
#include "ProgramContext.h"
#include "db/Catalog.h"

#include <string>
#include <vector>

// The class editor's field properties from the columns of the class's table:
// every showing of the field list reads the table again, so added and dropped
// fields and changed nullability reach the class.
class FieldsAsProperties {
public:
    FieldsAsProperties(const ProgramContext& context, const DataSourceConnection& connection,
                       EditorState& state, EditorView& view, KeysAndRelationships& keys);

    // Adds a property for every field that has none, updates the nullability
    // of those that have one, removes the properties of vanished fields, then
    // reads the keys. False when the editor was closed (a missing table
    // answered Cancel or No).
    bool AddFieldsAsProperties();
    // Reads the table and refills lstProperties from the class.
    void DisplayFieldList();
    // Asks, then replaces the properties of the selected rows by new ones
    // made from the table, and redisplays the properties. A failed read
    // changes nothing.
    void RefreshSelectedFields();

private:
    std::vector<db::EmptyField> ReadFields() const;
    bool ReportReadFailure() const;
    bool AskTableMissing() const;
    void AddOrUpdate(const db::EmptyField& field) const;
    void AddNewProperty(const db::EmptyField& field, bool letSet) const;
    void RemoveVanished(const std::vector<db::EmptyField>& fields) const;
    void RemoveProperty(const std::string& propertyName) const;
    std::string IconOf(const MOXProperty& property) const;
    bool AskToRefresh(const std::vector<EditorRow>& rows) const;

    const ProgramContext* context_;
    const DataSourceConnection* connection_;
    EditorState* state_;
    EditorView* view_;
    KeysAndRelationships* keys_;
};

#pragma once

#include "DataSourceConnection.h"
#include "EditorState.h"
#include "KeysAndRelationships.h"
#include "ProgramContext.h"
#include "db/Catalog.h"

#include <string>
#include <vector>

// How a read of the class's table for its field properties ended.
enum class FieldsRead {
    Done,         // the properties follow the table, or the failure was reported
    TableMissing, // the catalogue has no such table; nothing changed
};

// A field property to make again from the table.
struct FieldToRefresh {
    std::string FieldName;
    std::string PropertyName;
};

// The class's field properties from the columns of its table: every read
// takes the table again, so added and dropped fields and changed nullability
// reach the class. The class editor shows the outcome.
class FieldsAsProperties {
public:
    FieldsAsProperties(const ProgramContext& context, const DataSourceConnection& connection,
                       EditorState& state, KeysAndRelationships& keys);

    // Adds a property for every field that has none, updates the nullability
    // of those that have one, removes the properties of vanished fields, then
    // reads the keys. A missing table is left to the caller to ask about.
    FieldsRead AddFieldsAsProperties();
    // Replaces the properties of the given fields by new ones made from the
    // table. False when that failed; a failed read changes nothing.
    bool RefreshFields(const std::vector<FieldToRefresh>& fields);

private:
    std::vector<db::EmptyField> ReadFields() const;
    FieldsRead ReportReadFailure() const;
    void AddOrUpdate(const db::EmptyField& field) const;
    void AddNewProperty(const db::EmptyField& field, bool letSet) const;
    void RemoveVanished(const std::vector<db::EmptyField>& fields) const;
    void RemoveProperty(const std::string& propertyName) const;

    const ProgramContext* context_;
    const DataSourceConnection* connection_;
    EditorState* state_;
    KeysAndRelationships* keys_;
};

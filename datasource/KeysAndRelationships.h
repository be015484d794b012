#pragma once

#include "DataSourceConnection.h"
#include "EditorState.h"
#include "EditorView.h"
#include "ProgramContext.h"

#include <string>

// The class editor's reading of a class's keys and of its relationships to
// its parent class from the data source's catalogue, and the relationship
// tab's lists. The parent class is found by name among the open project's
// classes.
class KeysAndRelationships {
public:
    KeysAndRelationships(const ProgramContext& context, const DataSourceConnection& connection,
                         EditorState& state, EditorView& view);

    // With keys by hand, adds the identity key "1" when the class has an
    // identity property. Otherwise replaces the class's keys by the table's
    // primary key (under its name in the catalogue) and the identity key
    // "1", and allows one selected field at a time. Any failure leaves the
    // keys as they were and switches to keys by hand, silently.
    void ReadKeys();
    // Fills the two column lists and their captions from the parent's table
    // and this class's table.
    void ShowRelationshipFields();
    // Reads the keys again, then adds every foreign key between this class's
    // table and the parent's table, in both directions, that the class does
    // not hold yet under its name.
    void ReadRelationships();
    // Refills the relationship list from the class.
    void DisplayRelationships();
    // The table of the project's class named as the class's parent; raises
    // 91 when there is no such class.
    std::string ParentTableName() const;

private:
    void AddPrimaryKey(MOXKeys& keys) const;
    void AddIdentityKey(MOXKeys& keys) const;
    void RequireOpenConnection() const;
    void AddColumnRows(EditorList list, const std::string& tableName) const;
    void AddRelationships(const std::string& tableName, const std::string& relatedTableName,
                          bool parentHoldsKey) const;
    void ShowRelationshipsUnavailable() const;

    const ProgramContext* context_;
    const DataSourceConnection* connection_;
    EditorState* state_;
    EditorView* view_;
};

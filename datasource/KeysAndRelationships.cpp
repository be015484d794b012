#include "KeysAndRelationships.h"

#include "AsciiCase.h"
#include "Globals.h"
#include "JOVClasses.h"
#include "SchemaText.h"
#include "TableNames.h"
#include "TableReference.h"
#include "VbError.h"
#include "db/DbError.h"

#include <algorithm>

namespace {

constexpr long ObjectNotSet = 91;

// The type name of a column's ADO type, as keys and column lists show it.
std::string TypeNameOf(int adoType) {
    return Globals::VBTypeName(Globals::ADOTypeToVBType(adoType));
}

// A column of the table, found by name as the data source finds a field.
const db::CatalogColumn& ColumnNamed(const std::vector<db::CatalogColumn>& columns, const std::string& name) {
    const auto found = std::ranges::find_if(
        columns, [&](const db::CatalogColumn& c) { return AsciiCase::Equal(c.Name, name); });
    if (found == columns.end()) {
        throw db::DbError(db::DbErrors::ItemNotFound, "The table has no column \"" + name + "\".");
    }
    return *found;
}

} // namespace

KeysAndRelationships::KeysAndRelationships(const ProgramContext& context,
                                           const DataSourceConnection& connection, EditorState& state,
                                           EditorView& view)
    : context_(&context), connection_(&connection), state_(&state), view_(&view) {}

void KeysAndRelationships::ReadKeys() {
    // The key's reads lock a SQLite file once; no box shows meanwhile.
    const db::Connection::ReadTogether together(connection_->Connection());
    try {
        if (state_->SetKeysManually) {
            AddIdentityKey(*state_->CurrentClass->MOXKeys());
            return;
        }
        // Built apart and swapped in whole, so a failed read changes nothing.
        auto keys = std::make_shared<MOXKeys>(*context_);
        AddPrimaryKey(*keys);
        AddIdentityKey(*keys);
        state_->CurrentClass->SetMOXKeys(keys);
        view_->SetMultiSelect(false);
    } catch (...) {
        view_->SetMultiSelect(true);
        state_->SetKeysManually = true;
    }
}

void KeysAndRelationships::AddPrimaryKey(MOXKeys& keys) const {
    db::Connection& connection = connection_->Connection();
    const db::ObjectName table = TableInCatalogue(connection, state_->TableName);
    const std::optional<db::CatalogPrimaryKey> key = connection.Catalogue().PrimaryKey(table);
    if (!key || key->Columns.empty()) {
        return;
    }
    const std::vector<db::CatalogColumn> tableColumns = connection.Catalogue().Columns(table);
    auto columns = std::make_shared<MOXColumns>(*context_);
    for (const std::string& name : key->Columns) {
        const std::string column = ModelText(name);
        columns->Add(column, TypeNameOf(ColumnNamed(tableColumns, name).Type), column);
    }
    const std::string keyName = ModelText(key->Name);
    if (!keys.Item(keyName)) {
        keys.Add(0, columns, keyName);
    }
}

// The first identity property gives the key "1"; a key "1" already held
// raises.
void KeysAndRelationships::AddIdentityKey(MOXKeys& keys) const {
    for (const auto& property : *state_->CurrentClass->MOXProperties()) {
        if (property->FieldIsIdentityCol) {
            auto columns = std::make_shared<MOXColumns>(*context_);
            columns->Add(property->FieldName, property->DataType, "", property->FieldName);
            keys.Add(1, columns, "1");
            return;
        }
    }
}

// Where a catalogue would be opened on the connection.
void KeysAndRelationships::RequireOpenConnection() const {
    if (!connection_->Connection().IsOpen()) {
        throw db::DbError(db::DbErrors::InvalidConnection, "The connection is not open.");
    }
}

std::string KeysAndRelationships::ParentTableName() const {
    const std::shared_ptr<JOVClass> parent =
        context_->Classes ? context_->Classes->Item(state_->CurrentClass->ParentClassName) : nullptr;
    if (!parent) {
        throw VbError(ObjectNotSet, "Object variable or With block variable not set");
    }
    return parent->TableName;
}

void KeysAndRelationships::ShowRelationshipFields() {
    if (state_->TableName.empty()) {
        return;
    }
    view_->ClearRows(EditorList::lstParentFields);
    view_->ClearRows(EditorList::lstFields);
    try {
        RequireOpenConnection();
        // Each table is looked up and read once for both lists.
        const db::Catalogue::Pass pass(connection_->Connection().Catalogue());
        const std::string parentTable = ParentTableName();
        view_->SetCaption(EditorLabel::lblParent, "P&arent Table: " + parentTable);
        view_->SetCaption(EditorLabel::lblCurrentTable, "&This Table: " + state_->TableName);
        AddColumnRows(EditorList::lstParentFields, parentTable);
        AddColumnRows(EditorList::lstFields, state_->TableName);
    } catch (...) {
        ShowRelationshipsUnavailable();
    }
}

void KeysAndRelationships::AddColumnRows(EditorList list, const std::string& tableName) const {
    db::Connection& connection = connection_->Connection();
    for (const db::CatalogColumn& column :
         connection.Catalogue().Columns(TableInCatalogue(connection, tableName))) {
        const std::string name = ModelText(column.Name);
        view_->AddRow(list, {.Key = name, .Text = name, .Icon = "Field", .Tag = TypeNameOf(column.Type)});
    }
}

void KeysAndRelationships::ReadRelationships() {
    bool unavailable = false;
    {
        // The reads lock a SQLite file once, and end before a box shows;
        // each table is looked up and read once for all of them.
        const db::Catalogue::Pass pass(connection_->Connection().Catalogue());
        const db::Connection::ReadTogether together(connection_->Connection());
        ReadKeys();
        try {
            const std::string parentTable = ParentTableName();
            AddRelationships(parentTable, state_->TableName, true);
            AddRelationships(state_->TableName, parentTable, false);
        } catch (...) {
            unavailable = true;
        }
    }
    if (unavailable) {
        ShowRelationshipsUnavailable();
    }
}

// The foreign keys of tableName that refer to relatedTableName. Whichever
// table holds the key, ColumnName is the column of this class's table and
// JoinColumnName the parent's.
void KeysAndRelationships::AddRelationships(const std::string& tableName, const std::string& relatedTableName,
                                            bool parentHoldsKey) const {
    db::Connection& connection = connection_->Connection();
    const db::ObjectName related = TableInCatalogue(connection, relatedTableName);
    // The related table as the tables list names it: under its schema when
    // the class names one, so that the relationship reaches that table again.
    const std::string relatedSchema = TableReference(relatedTableName).Schema.empty() ? "" : related.Schema;
    const auto keys = connection.Catalogue().ForeignKeys(TableInCatalogue(connection, tableName), related);
    for (const db::CatalogForeignKey& key : keys) {
        auto relationship = std::make_shared<MOXRelationship>(*context_);
        relationship->KeyName = ModelText(key.Name);
        relationship->ParentTableName =
            parentHoldsKey ? tableName : ListedName(relatedSchema, key.RelatedTable);
        for (const db::CatalogForeignKey::Pair& pair : key.Columns) {
            const std::string column = ModelText(parentHoldsKey ? pair.RelatedColumn : pair.Column);
            const std::string joinColumn = ModelText(parentHoldsKey ? pair.Column : pair.RelatedColumn);
            relationship->Columns()->AddExisting(MOXColumn::Make(column, "", joinColumn), column);
        }
        state_->CurrentClass->MOXRelationships()->AddExisting(relationship, relationship->KeyName);
    }
}

void KeysAndRelationships::DisplayRelationships() {
    view_->ClearRows(EditorList::lstJoins);
    for (const auto& relationship : *state_->CurrentClass->MOXRelationships()) {
        for (const auto& column : *relationship->Columns()) {
            view_->AddRow(EditorList::lstJoins,
                          {.Key = relationship->KeyName + "." + column->ColumnName,
                           .Text = state_->TableName + "." + column->ColumnName + "=" +
                                   relationship->ParentTableName + "." + column->JoinColumnName,
                           .Icon = "Joins",
                           .Tag = relationship->KeyName});
        }
    }
}

void KeysAndRelationships::ShowRelationshipsUnavailable() const {
    context_->MessageBox({.Text =
                              "Unable to display Relationship information because the datasource provider "
                              "does not supply it.",
                          .Title = "Unable to display Relationships",
                          .Buttons = MsgButtons::OK,
                          .Icon = MsgIcon::Information});
}

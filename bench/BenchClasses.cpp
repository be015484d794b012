/*
 * Builds the benchmark classes in memory. MakeClass names a class and its table after its number,
 * then adds an identity ID, a ParentID and a relationship when it has a parent, and typed fields.
 * It finishes with two keys on ID and the built-in methods. AddField is the one place a property
 * is made.
 */
#include "BenchClasses.h"

namespace {

// Indexed by the field number modulo 8, so Field1 is "Long", Field7 is "Variant" and Field8 is
// "String" again.
const char* const FieldTypes[] = {"String",  "Long",   "Date",    "Currency",
                                  "Boolean", "Double", "Integer", "Variant"};

const char* const BuiltInMethods[] = {"Add",
                                      "Update",
                                      "Delete",
                                      "Clone",
                                      "Clear",
                                      "Retrieve",
                                      "RetrieveIdentity",
                                      "RetrieveList",
                                      "RetrieveListToTreeView"};

// For parent 3 this names "Table3" as the parent class and adds the relationship "FK_Table3s" to
// the table "Table3s", joining ParentID to its ID.
void RelateToParent(JOVClass& Class, int parent) {
    AddField(Class, "ParentID", "Long", false);
    const std::string parentTable = "Table" + std::to_string(parent) + "s";
    Class.ParentClassName = "Table" + std::to_string(parent);
    Class.MOXRelationships()
        ->Add("FK_" + parentTable, parentTable, nullptr, "FK_" + parentTable)
        ->Columns()
        ->Add("ParentID", "Long", "ID", "ParentID");
}

} // namespace

void AddField(JOVClass& Class, const std::string& name, const std::string& type, bool identity) {
    auto property = std::make_shared<MOXProperty>();
    property->PropertyName = name;
    property->FieldName = name;
    property->DataType = type;
    property->FieldDataType = type;
    property->FieldIsIdentityCol = identity;
    property->Scope = "Public";
    property->AddToClass = true;
    property->PropertyGet = true;
    // An identity column is filled by the database, so it gets a Get but no Let or Set.
    property->PropertyLetSet = !identity;
    if (type == "String") {
        property->EnforceMaxLength = true;
        property->MaxLength = 50;
    }
    Class.MOXProperties()->AddExisting(property, name);
}

std::shared_ptr<JOVClass> MakeClass(const ProgramContext& context, int number, int fields,
                                    std::optional<int> parent) {
    auto Class = std::make_shared<JOVClass>(context);
    const std::string name = "Table" + std::to_string(number);
    Class->ClassName = name;
    Class->TableName = name + "s";
    Class->CreateCollection = true;
    Class->CollectionName = name + "s";
    Class->RetrieveByPrimaryKey = true;
    Class->DeleteByPrimaryKey = true;
    AddField(*Class, "ID", "Long", true);
    if (parent) {
        RelateToParent(*Class, *parent);
    }
    // The count takes in ID and ParentID: with 20 fields, a class without a parent has ID and
    // Field1 to Field19, and a child has ID, ParentID and Field2 to Field19, so both have 20
    // properties.
    for (int field = parent ? 2 : 1; field < fields; ++field) {
        AddField(*Class, "Field" + std::to_string(field), FieldTypes[field % 8], false);
    }
    // Key 0 and key 1 both sit on the single ID column.
    Class->MOXKeys()->Add(0, nullptr, "0")->MOXColumns()->Add("ID", "Long", "", "ID");
    Class->MOXKeys()->Add(1, nullptr, "1")->MOXColumns()->Add("ID", "Long", "", "ID");
    for (const char* method : BuiltInMethods) {
        auto added = Class->MOXMethods()->Add(method, true, nullptr, "Boolean", "Public", false, method);
        // Only Retrieve and Delete take ID, to match RetrieveByPrimaryKey and DeleteByPrimaryKey
        // above.
        if (std::string(method) == "Retrieve" || std::string(method) == "Delete") {
            added->Arguments()->Add("ID", 1, true, "ID", "Long", false, "", false, "ID");
        }
    }
    return Class;
}

/*
 * Builds one generated project for each combination of five switches, runs the generator on it,
 * and requires both a completed run and an empty checker report. MatrixProject's constructor maps
 * a Combination onto the fixture's project settings and then adds the data classes through
 * AddDataClass. AddDataClass gives each class its key properties and keys, one property of each
 * type, a lookup, the built-in properties and the built-in methods. AddRelationship then ties
 * Order to Customers through the same key columns. The test counts the projects it visits, so a
 * changed loop shows up as a count other than 64 (2·2·2·2·4).
 */
#include "RunFixture.h"
#include "VbModuleChecker.h"

#include <gtest/gtest.h>

// One generated project for each combination of the direct and the Component
// Services forms, /DEBUG, Visual Basic 5 and 6, MTSDontRetrieve and the kind
// of key; each holds a property of every type, classes with and without
// collections, a child class, and every built-in method. Every project must
// pass the checker.

namespace {

// The order of these values matters: Describe indexes its keys array by the cast value, so a new
// kind needs its text at the same position there.
enum class KeyKind { None, OneString, LongIdentity, TwoColumns };

struct Combination {
    bool Services;
    bool Debug;
    bool Vb5;
    bool DontRetrieve;
    KeyKind Key;
};

struct KeyColumn {
    std::string Name;
    std::string Type;
};

// An empty result for None makes AddDataClass add no key and AddRelationship add no relationship.
std::vector<KeyColumn> KeyColumns(KeyKind key) {
    switch (key) {
    case KeyKind::None:
        return {};
    case KeyKind::OneString:
        return {{"Code", "String"}};
    case KeyKind::LongIdentity:
        return {{"ID", "Long"}};
    case KeyKind::TwoColumns:
        return {{"Code", "String"}, {"No", "Long"}};
    }
    // Reached only if key holds a value outside the four enumerators.
    return {};
}

class MatrixProject : public RunFixture {
public:
    // key_ is set in the initializer list, before AddDataClass and AddRelationship read it in the
    // body.
    explicit MatrixProject(const Combination& c) : key_(c.Key) {
        context.Debug = c.Debug;
        project->VBProjectName = "Matrix";
        project->WrapperClassName = "MatrixWrapper";
        project->ClassPrefix = "cls";
        project->ModulePrefix = "mod";
        project->MTSEnabled = c.Services;
        project->MTSDontRetrieve = c.DontRetrieve;
        project->VBVersion = c.Vb5 ? -1 : 0;
        // Change tracking and transactions follow Debug in opposite directions, so each run has
        // exactly one of the two on; they are not separate axes of the matrix.
        project->TrackPropertyChanges = c.Debug;
        project->UseTransactions = !c.Debug;
        project->PrefixString = "str";
        project->PrefixLong = "lng";
        project->PrefixBoolean = "bln";
        project->PrefixDate = "dtm";
        project->PrefixCollection = "col";
        project->PrefixObject = "obj";
        project->PrefixVariant = "vnt";
        // The xmlAssist class is added only to Component Services projects.
        if (c.Services) {
            AddXmlAssist();
        }
        // Order's parent is Customer. Note has neither parent nor collection name, which gives the
        // matrix a class without a collection.
        auto customer = AddDataClass("Customer", "Customers", "", "Customers");
        auto order = AddDataClass("Order", "Orders", "Customer", "Orders");
        AddRelationship(*order, "Customers");
        AddDataClass("Note", "Notes", "", "");
        (void)customer;
    }

private:
    // A built-in property gets no Get or Let and no field, and is marked PlusProperty. Any other
    // property maps to a field of its own name. The property is registered under that same name.
    static std::shared_ptr<MOXProperty> AddProperty(JOVClass& Class, const std::string& name,
                                                    const std::string& type, bool builtIn = false) {
        auto property = std::make_shared<MOXProperty>();
        property->PropertyName = name;
        property->DataType = type;
        property->Scope = "Public";
        property->AddToClass = true;
        property->PropertyGet = !builtIn;
        property->PropertyLetSet = !builtIn;
        property->PlusProperty = builtIn;
        property->FieldName = builtIn ? "" : name;
        Class.MOXProperties()->AddExisting(property, name);
        return property;
    }

    static void AddBuiltInMethod(JOVClass& Class, const std::string& name,
                                 const std::vector<KeyColumn>& arguments = {}) {
        // Arguments are numbered from 1 in the order given, each passed under its column's name
        // and type.
        auto method = Class.MOXMethods()->Add(name, true, nullptr, "", "Public", false, name);
        std::int16_t index = 1;
        for (const KeyColumn& argument : arguments) {
            method->Arguments()->Add(argument.Name, index++, true, argument.Name, argument.Type, false, "",
                                     false, argument.Name);
        }
    }

    void AddXmlAssist() {
        auto assist = AddClass("xmlAssist", "", "", "");
        assist->IsMTSRequiredClass = true;
        AddProperty(*assist, "Document", "DOMDocument", true);
        AddBuiltInMethod(*assist, "AddElement");
        AddBuiltInMethod(*assist, "AddAttribute");
    }

    std::shared_ptr<JOVClass> AddDataClass(const std::string& name, const std::string& table,
                                           const std::string& parent, const std::string& collection) {
        auto Class = AddClass(name, table, parent, collection);
        const std::vector<KeyColumn> key = KeyColumns(key_);
        for (const KeyColumn& column : key) {
            // Only a Long identity key flags its column as an identity column.
            AddProperty(*Class, column.Name, column.Type)->FieldIsIdentityCol = key_ == KeyKind::LongIdentity;
        }
        if (!key.empty()) {
            AddKey(*Class, 0, key);
        }
        // For a Long identity, the same ID column is added again as a key of type 1, and the class
        // retrieves and deletes by it. Otherwise retrieval by primary key is on only when the
        // class has a key.
        if (key_ == KeyKind::LongIdentity) {
            AddKey(*Class, 1, key);
            Class->RetrieveByIdentityCol = true;
            Class->DeleteByIdentityColumn = true;
        } else {
            Class->RetrieveByPrimaryKey = !key.empty();
        }
        AddProperty(*Class, "Title", "String");
        AddProperty(*Class, "Quantity", "Long");
        AddProperty(*Class, "Since", "Date");
        AddProperty(*Class, "Active", "Boolean");
        AddProperty(*Class, "Picture", "StdPicture");
        // This property is given no data type at all.
        AddProperty(*Class, "Remarks", "");
        // RegionID looks up RegionName in Regions, joined on RegionID.
        auto region = AddProperty(*Class, "RegionID", "Long");
        region->LookupTable = "Regions";
        region->LookupJoinField = "RegionID";
        region->MOXLookupFields()->Add("RegionName", "String", "RegionName");
        AddProperty(*Class, "Modified", "Boolean", true);
        AddProperty(*Class, "Deleted", "Boolean", true);
        for (const char* method : {"Add", "Update", "Clear", "Clone", "RetrieveList", "RetrieveIdentity",
                                   "RetrieveListToTreeView"}) {
            AddBuiltInMethod(*Class, method);
        }
        // Retrieve and Delete take the key columns as arguments, so with no key they take none.
        AddBuiltInMethod(*Class, "Retrieve", key);
        AddBuiltInMethod(*Class, "Delete", key);
        return Class;
    }

    static void AddKey(JOVClass& Class, std::int32_t type, const std::vector<KeyColumn>& columns) {
        // Each key is named by its type number as text, "0" or "1".
        auto key = Class.MOXKeys()->Add(type, nullptr, std::to_string(type));
        for (const KeyColumn& column : columns) {
            key->MOXColumns()->Add(column.Name, column.Type, "", column.Name);
        }
    }

    // The child's columns that hold its parent's key, one property each.
    void AddRelationship(JOVClass& child, const std::string& parentTable) {
        // With TwoColumns, Order gets CustomerCode (String) and CustomerNo (Long), each joined to
        // the parent's Code and No.
        const std::vector<KeyColumn> key = KeyColumns(key_);
        if (key.empty()) {
            return;
        }
        auto relationship = child.MOXRelationships()->Add("FK_" + parentTable, parentTable, nullptr, "FK");
        for (const KeyColumn& column : key) {
            const std::string name = "Customer" + column.Name;
            AddProperty(child, name, column.Type);
            relationship->Columns()->Add(name, "", column.Name, name);
        }
    }

    KeyKind key_;
};

// For example, services on, VB5 and TwoColumns give "Component Services, VB5, two key columns".
std::string Describe(const Combination& c) {
    static const char* keys[] = {"no key", "one String key", "a Long identity", "two key columns"};
    return std::string(c.Services ? "Component Services" : "direct") + (c.Debug ? ", /DEBUG" : "") +
           (c.Vb5 ? ", VB5" : ", VB6") + (c.DontRetrieve ? ", MTSDontRetrieve" : "") + ", " +
           keys[static_cast<int>(c.Key)];
}

TEST(GeneratedMatrixTest, EveryCombinationGeneratesAProjectThatPassesTheChecker) {
    int projects = 0;
    for (const bool services : {false, true}) {
        for (const bool debug : {false, true}) {
            for (const bool vb5 : {false, true}) {
                for (const bool dontRetrieve : {false, true}) {
                    for (const KeyKind key :
                         {KeyKind::None, KeyKind::OneString, KeyKind::LongIdentity, KeyKind::TwoColumns}) {
                        const Combination c{services, debug, vb5, dontRetrieve, key};
                        MatrixProject run(c);
                        run.Generate();
                        // rfind with position 0 checks that the last event starts with
                        // "OperationComplete(". ASSERT stops at the first failing combination,
                        // before the checker reads an unfinished run.
                        ASSERT_EQ(run.events.back().rfind("OperationComplete(", 0), 0u)
                            << Describe(c) << ": " << run.events.back();
                        // An empty text means the checker reported nothing.
                        EXPECT_EQ(ToText(VbModuleChecker().CheckRun(run.Files())), "") << Describe(c);
                        ++projects;
                    }
                }
            }
        }
    }
    EXPECT_EQ(projects, 64);
}

} // namespace

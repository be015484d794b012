/*
 * Builds the shared generator fixture: a fresh project in the test's context with the usual type
 * prefixes, and helpers that add classes, properties, events, methods and keys to it. The helpers
 * that return the new object let a test change it after adding. AddCustomerWithChildren assembles
 * the large Customer sample that whole-section tests use. Construction depends on the member order
 * in the header (ui, context, project, classes, then generator): OpenProject runs on a context
 * that is already built, before project and classes are bound.
 */
#include "GeneratorTest.h"

namespace {

// Replaces the context's project and class list with new ones, builds the list on the same context
// and sets one prefix per type. It returns the context, so the constructor can bind its references
// in one expression.
ProgramContext& OpenProject(ProgramContext& context) {
    context.Project = std::make_shared<MOXProject>();
    context.Classes = std::make_shared<JOVClasses>(context);
    MOXProject& project = *context.Project;
    project.PrefixBoolean = "bln";
    project.PrefixByte = "byt";
    project.PrefixCollection = "col";
    project.PrefixCurrency = "cur";
    project.PrefixDate = "dtm";
    project.PrefixDouble = "dbl";
    project.PrefixInteger = "int";
    project.PrefixLong = "lng";
    project.PrefixObject = "obj";
    project.PrefixSingle = "sng";
    project.PrefixString = "str";
    project.PrefixVariant = "vnt";
    return context;
}

} // namespace

// project must be initialized before classes, since context.Classes exists only after OpenProject
// has run.
GeneratorTest::GeneratorTest() : project(*OpenProject(context).Project), classes(*context.Classes) {}

// A new class bound to the fixture's context, named and added to the class list under its
// ClassName; an empty ParentClassName leaves it top-level.
std::shared_ptr<JOVClass> GeneratorTest::AddClass(const std::string& ClassName,
                                                  const std::string& CollectionName,
                                                  const std::string& ParentClassName) {
    auto Class = std::make_shared<JOVClass>(context);
    Class->ClassName = ClassName;
    Class->CollectionName = CollectionName;
    Class->ParentClassName = ParentClassName;
    classes.AddExisting(Class, ClassName);
    return Class;
}

// Defaults are set first and configure runs last, so a configure can undo any of them, as
// StateCode's PropertyLetSet = false does. FieldName stays unset unless configure gives one.
std::shared_ptr<MOXProperty> GeneratorTest::AddProperty(JOVClass& Class, const std::string& PropertyName,
                                                        const std::string& DataType,
                                                        const std::function<void(MOXProperty&)>& configure) {
    auto property = std::make_shared<MOXProperty>();
    property->PropertyName = PropertyName;
    property->DataType = DataType;
    property->Scope = "Public";
    property->AddToClass = true;
    property->PropertyGet = true;
    property->PropertyLetSet = true;
    if (configure) {
        configure(*property);
    }
    // The key is the PropertyName argument, so a configure that renames the property leaves it
    // under its first name.
    Class.MOXProperties()->AddExisting(property, PropertyName);
    return property;
}

void GeneratorTest::AddBuiltInProperty(JOVClass& Class, const std::string& PropertyName,
                                       const std::string& DataType) {
    // Same defaults as any property, with PlusProperty set to mark it as built in.
    AddProperty(Class, PropertyName, DataType, [](MOXProperty& p) { p.PlusProperty = true; });
}

std::shared_ptr<moxEvent> GeneratorTest::AddEvent(JOVClass& Class, const std::string& EventName,
                                                  bool PlusEvent) {
    // The event name doubles as its key; the returned event can take parameters afterwards.
    return Class.MOXEvents()->Add(EventName, nullptr, PlusEvent, EventName);
}

void GeneratorTest::AddMethod(JOVClass& Class, const std::string& MethodName) {
    // A Public method keyed by its name.
    Class.MOXMethods()->Add(MethodName, true, nullptr, "", "Public", false, MethodName);
}

void GeneratorTest::AddKey(JOVClass& Class, std::int32_t KeyType, const std::vector<std::string>& columns) {
    // The key is stored under its KeyType as text, e.g. "0" for the primary key, and each column
    // is typed Long and keyed by its own name.
    auto key = Class.MOXKeys()->Add(KeyType, nullptr, std::to_string(KeyType));
    for (const std::string& column : columns) {
        key->MOXColumns()->Add(column, "Long", "", column);
    }
}

std::shared_ptr<JOVClass> GeneratorTest::AddCustomerWithChildren() {
    // Change tracking is turned on before anything is added.
    project.TrackPropertyChanges = true;
    auto customer = AddClass("Customer", "Customers");
    customer->CreateCollection = true;
    customer->RetrieveByPrimaryKey = true;
    AddMethod(*customer, "Clone");

    auto errorOccurred = AddEvent(*customer, "ErrorOccurred", true);
    errorOccurred->MOXEventParameters()->Add(1, true, "ErrorNumber", "Long", false, "", false, "ErrorNumber");
    errorOccurred->MOXEventParameters()->Add(2, true, "ErrorMessage", "String", false, "", false,
                                             "ErrorMessage");
    AddEvent(*customer, "IsModified", true)
        ->MOXEventParameters()
        ->Add(1, false, "Item", "Customer", false, "", false);
    AddEvent(*customer, "RecordMarkedForDeletion", true);
    auto renamed = AddEvent(*customer, "Renamed", false);
    // Renamed's parameters are added with the first arguments 2, 1, 3 and 0, out of sequence, and
    // only Reason takes a default text.
    renamed->MOXEventParameters()->Add(2, true, "NewName", "String", false, "", false, "NewName");
    renamed->MOXEventParameters()->Add(1, true, "OldName", "String", false, "", false, "OldName");
    renamed->MOXEventParameters()->Add(3, true, "Reason", "String", true, "\"none\"", false, "Reason");
    renamed->MOXEventParameters()->Add(0, true, "Ignored", "Long", false, "", false, "Ignored");

    AddProperty(*customer, "CustomerID", "Long", [](MOXProperty& p) {
        p.FieldName = "CustomerID";
        p.DefaultProperty = true;
    });
    // Field and property names differ here: Name reads the CustomerName column.
    AddProperty(*customer, "Name", "String", [](MOXProperty& p) {
        p.FieldName = "CustomerName";
        p.DefaultProperty = true;
        p.EnforceMaxLength = true;
        p.MaxLength = 50;
        p.DisplayTruncationMessage = true;
    });
    // A read-only lookup into States on Code that brings in two lookup fields, StateName and
    // TaxRate.
    AddProperty(*customer, "StateCode", "String", [](MOXProperty& p) {
        p.FieldName = "StateCode";
        p.PropertyLetSet = false;
        p.LookupTable = "States";
        p.LookupJoinField = "Code";
        p.MOXLookupFields()->Add("Name", "String", "StateName", "StateName");
        p.MOXLookupFields()->Add("Rate", "Currency", "TaxRate", "TaxRate");
    });
    AddProperty(*customer, "Notes", "Variant", [](MOXProperty& p) { p.FieldName = "Notes"; });
    // An Employee-typed property with no field.
    AddProperty(*customer, "SalesRep", "Employee");
    AddProperty(*customer, "Balance", "Currency", [](MOXProperty& p) {
        p.FieldName = "Balance";
        p.FormatOnGet = true;
        p.FormatStringOnGet = "Currency";
        p.FormatOnLet = true;
        p.FormatStringOnLet = "0.00";
    });
    AddProperty(*customer, "Created", "Date", [](MOXProperty& p) {
        p.FieldName = "Created";
        p.PropertyLetSet = false;
    });
    // The only Friend property; every other one keeps AddProperty's Public scope.
    AddProperty(*customer, "Rating", "Integer", [](MOXProperty& p) {
        p.FieldName = "Rating";
        p.Scope = "Friend";
    });
    // No type and no field.
    AddProperty(*customer, "Extra", "");
    AddBuiltInProperty(*customer, "Modified", "Boolean");
    AddBuiltInProperty(*customer, "Deleted", "Boolean");
    AddBuiltInProperty(*customer, "FormatProperties", "Boolean");
    // Left out of the class even though it carries a lookup field.
    AddProperty(*customer, "Region", "String", [](MOXProperty& p) {
        p.FieldName = "Region";
        p.AddToClass = false;
        p.MOXLookupFields()->Add("Name", "String", "RegionName", "RegionName");
    });

    // Primary (0) and identity (1) keys over the same CustomerID column.
    AddKey(*customer, 0, {"CustomerID"});
    AddKey(*customer, 1, {"CustomerID"});

    AddClass("Order", "Orders", "Customer");
    AddClass("Contact", "Contacts", "Customer");
    // Note's parent is spelled "customer", which differs from the ClassName "Customer" only in
    // case.
    AddClass("Note", "Notes", "customer");
    return customer;
}

std::vector<std::string> GeneratorTest::Texts(const MOXOutputs& lines) {
    // Collects the LineText of each output in order, so whole sections compare with EXPECT_EQ
    // against a vector of strings.
    std::vector<std::string> texts;
    for (const auto& line : lines) {
        texts.push_back(line->LineText);
    }
    return texts;
}

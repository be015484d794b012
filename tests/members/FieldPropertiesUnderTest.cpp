/*
 * Builds the data the form tests run against: a database with Products and PriceBands tables, and
 * a Product class whose properties, members, one method and one lookup member mirror those
 * columns. The helper methods read the class collections and the recorded message boxes at the
 * moment they are called, so they reflect what the form has written.
 */
#include "FieldPropertiesUnderTest.h"

namespace {

// Every property starts public, added to the class, readable and writeable, typed adInteger;
// callers change only what differs.
std::shared_ptr<MOXProperty> FieldProperty(const std::string& name, const std::string& field,
                                           const std::string& type) {
    auto property = std::make_shared<MOXProperty>();
    property->PropertyName = name;
    property->FieldName = field;
    property->FieldDataType = "adInteger";
    property->DataType = type;
    property->Scope = "Public";
    property->AddToClass = true;
    property->PropertyGet = true;
    property->PropertyLetSet = true;
    return property;
}

} // namespace

// The tables are created before the properties that name them, so PriceBands exists for the
// lookup.
FieldPropertiesUnderTest::FieldPropertiesUnderTest() : Class(std::make_shared<JOVClass>(context)) {
    connection.Open(database.ConnectionString());
    connection.Connection().Execute(
        "CREATE TABLE Products (ProductID INTEGER PRIMARY KEY AUTOINCREMENT, ProductName TEXT, "
        "\"Unit Price\" NUMERIC, Notes TEXT)");
    connection.Connection().Execute(
        "CREATE TABLE PriceBands (BandID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, BandCode TEXT)");
    Class->ClassName = "Product";
    Class->TableName = "Products";

    auto id = FieldProperty("ProductID", "ProductID", "Long");
    id->FieldIsIdentityCol = true;
    auto name = FieldProperty("ProductName", "ProductName", "String");
    name->FieldDataType = "adVarWChar";
    name->EnforceMaxLength = true;
    name->MaxLength = 40;
    name->DisplayTruncationMessage = true;
    auto price = FieldProperty("UnitPrice", "Unit Price", "Currency");
    price->FieldDataType = "adCurrency";
    price->DefaultProperty = true;
    price->FieldAllowsNull = true;
    price->FormatOnGet = true;
    price->FormatStringOnGet = "Currency";
    price->LookupTable = "PriceBands";
    price->LookupJoinField = "BandID";
    price->MOXLookupFields()->Add("Name", "String", "BandName", "BandName");
    // Memo has no entry in the form's type list, which the unknown-type test depends on.
    auto notes = FieldProperty("Notes", "Notes", "Memo");

    // Each property goes in under its own name both as a property and as a member, so renames have
    // an old member to remove.
    for (const auto& property : {id, name, price, notes}) {
        Class->MOXProperties()->AddExisting(property, property->PropertyName);
        Class->MOXMembers()->Add(property->PropertyName, property->PropertyName);
    }
    // BandName and Retrieve are members without being properties, giving the duplicate-name test a
    // lookup field and a method to collide with.
    Class->MOXMembers()->Add("BandName", "BandName");
    Class->MOXMethods()->Add("Retrieve", true, nullptr, "", "Public", false, "Retrieve");
    Class->MOXMembers()->Add("Retrieve", "Retrieve");
}

std::shared_ptr<MOXProperty> FieldPropertiesUnderTest::Property(const std::string& name) const {
    return Class->MOXProperties()->Item(name);
}

std::vector<std::string> FieldPropertiesUnderTest::PropertyNames() const {
    std::vector<std::string> names;
    for (const auto& property : *Class->MOXProperties()) {
        names.push_back(property->PropertyName);
    }
    return names;
}

std::vector<std::string> FieldPropertiesUnderTest::MemberNames() const {
    std::vector<std::string> names;
    for (const auto& member : *Class->MOXMembers()) {
        names.push_back(member->MemberName);
    }
    return names;
}

std::vector<std::string> FieldPropertiesUnderTest::BoxTitles() const {
    std::vector<std::string> titles;
    for (const MessageBoxRequest& box : ui.Boxes) {
        titles.push_back(box.Title);
    }
    return titles;
}

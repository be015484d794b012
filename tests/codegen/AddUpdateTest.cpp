/*
 * Builds the shared Customer, Order and OrderLine project and wraps the generator's Add and Update
 * writers, so tests get either a section or its plain text. Each helper starts from
 * generator.NewOutputs(), so the lines of one call do not mix with those of another.
 */
#include "AddUpdateTest.h"

void AddUpdateTest::BuildOrderTree() {
    auto customer = AddClass("Customer", "Customers");
    customer->TableName = "Customers";
    customer->RetrieveByPrimaryKey = true;
    auto customerID = AddField(*customer, "CustomerID", "Long");
    customerID->FieldIsIdentityCol = true;
    customerID->PropertyLetSet = false;
    AddField(*customer, "CompanyName", "String");
    AddField(*customer, "Notes", "Variant");
    AddField(*customer, "Logo", "StdPicture");
    AddField(*customer, "Since", "Date");
    // Region is kept out of the class and Balance gets no Let/Set, which gives the writers both
    // kinds of property to handle.
    AddField(*customer, "Region", "String")->AddToClass = false;
    AddField(*customer, "Balance", "Currency")->PropertyLetSet = false;
    AddProperty(*customer, "Extra", "String");
    AddCatalogueProperty(*customer, "Modified");
    AddCatalogueProperty(*customer, "Deleted");
    // Keys 0 and 1 both consist of CustomerID alone.
    AddTypedKey(*customer, 0, {{"CustomerID", "Long"}});
    AddTypedKey(*customer, 1, {{"CustomerID", "Long"}});
    AddEvent(*customer, "RecordAdded", true);
    AddEvent(*customer, "RecordUpdated", true);
    AddEvent(*customer, "ErrorOccurred", true);
    // Customer's Add returns Long, while Order's Add is given no return type.
    AddBuiltInMethod(*customer, "Add", {}, "Long");
    AddBuiltInMethod(*customer, "Retrieve", {{"CustomerID", "Long", "CustomerID", 1}}, "Boolean");
    AddBuiltInMethod(*customer, "Update", {}, "Boolean");

    // The third argument names the parent, so Order is a child of Customer and OrderLine a child
    // of Order.
    auto order = AddClass("Order", "Orders", "Customer");
    order->TableName = "Orders";
    order->RetrieveByPrimaryKey = true;
    AddField(*order, "OrderNo", "String");
    AddField(*order, "CustomerID", "Long")->PropertyLetSet = false;
    AddField(*order, "OrderDate", "Date");
    AddField(*order, "Freight", "Currency");
    AddCatalogueProperty(*order, "Modified");
    AddCatalogueProperty(*order, "Deleted");
    AddTypedKey(*order, 0, {{"OrderNo", "String"}});
    AddRelationship(*order, "Customers", {{"CustomerID", "CustomerID"}});
    AddEvent(*order, "ErrorOccurred", true);
    AddBuiltInMethod(*order, "Add");
    AddBuiltInMethod(*order, "Retrieve", {{"OrderNo", "String", "OrderNo", 1}}, "Boolean");
    AddBuiltInMethod(*order, "Update", {}, "Boolean");

    auto line = AddClass("OrderLine", "OrderLines", "Order");
    line->TableName = "Order Details";
    line->RetrieveByPrimaryKey = true;
    AddField(*line, "OrderNo", "String");
    AddField(*line, "LineNo", "Integer");
    // These field names, with a leading digit or a blank, differ from their property names and
    // exercise the writers' column quoting.
    AddProperty(*line, "SecondLine", "String", [](MOXProperty& p) { p.FieldName = "2ndLine"; });
    AddProperty(*line, "UnitPrice", "Currency", [](MOXProperty& p) { p.FieldName = "Unit Price"; });
    AddProperty(*line, "Remark", "Variant", [](MOXProperty& p) { p.FieldName = "Line Remark"; });
    AddProperty(*line, "Sketch", "StdPicture", [](MOXProperty& p) { p.FieldName = "Line Sketch"; });
    AddTypedKey(*line, 0, {{"OrderNo", "String"}, {"LineNo", "Integer"}});
    AddRelationship(*line, "Orders", {{"OrderNo", "OrderNo"}});
    AddEvent(*line, "RecordAdded", true);
    AddBuiltInMethod(*line, "Add", {}, "Boolean");
    // The parameters list LineNo first, numbered 2, and OrderNo second, numbered 1, which is the
    // reverse of key 0's column order.
    AddBuiltInMethod(*line, "Retrieve",
                     {{"LineNo", "Integer", "LineNo", 2}, {"OrderNo", "String", "OrderNo", 1}}, "Boolean");
    AddBuiltInMethod(*line, "Update", {}, "Boolean");
}

MOXOutputs AddUpdateTest::AddAndUpdate(const JOVClass& Class) {
    MOXOutputs lines = generator.NewOutputs();
    // Methods are visited in the class's own order, and names other than Add and Update are
    // skipped, so a class with neither yields an empty section.
    for (const auto& method : *Class.MOXMethods()) {
        if (method->MethodName == "Add") {
            generator.WriteAddMethod(lines, Class, classes);
        } else if (method->MethodName == "Update") {
            generator.WriteUpdateMethod(lines, Class, classes);
        }
    }
    return lines;
}

std::vector<std::string> AddUpdateTest::AddLines(const JOVClass& Class) {
    MOXOutputs lines = generator.NewOutputs();
    generator.WriteAddMethod(lines, Class, classes);
    return Texts(lines);
}

std::vector<std::string> AddUpdateTest::UpdateLines(const JOVClass& Class) {
    MOXOutputs lines = generator.NewOutputs();
    generator.WriteUpdateMethod(lines, Class, classes);
    return Texts(lines);
}

/*
 * Helpers of the CollectionTest fixture: building relationships, building the four-generation
 * Order project, joining a collection module and finding lines by their start. AddOrderLineFamily
 * registers every class in classes through AddClass and returns OrderLine, the class the tests
 * change and generate from.
 */
#include "CollectionTest.h"

void CollectionTest::AddRelationship(JOVClass& Class, const std::string& KeyName,
                                     const std::string& ParentTableName,
                                     const std::vector<std::pair<std::string, std::string>>& columns) {
    // KeyName is passed both first and last, and the parent class argument is left null.
    auto relationship = Class.MOXRelationships()->Add(KeyName, ParentTableName, nullptr, KeyName);
    for (const auto& [column, joinColumn] : columns) {
        // The child's column is given first and last, the parent's join column third, and the
        // second argument is left empty.
        relationship->Columns()->Add(column, "", joinColumn, column);
    }
}

std::shared_ptr<JOVClass> CollectionTest::AddOrderLineFamily() {
    auto order = AddClass("Order", "Orders");
    order->TableName = "Orders";
    AddProperty(*order, "OrderID", "Long", [](MOXProperty& p) { p.FieldName = "OrderID"; });
    // This property reads column "Code", the parent column that FK_Store joins to OrderLine's
    // StoreCode.
    AddProperty(*order, "StoreCode", "String", [](MOXProperty& p) { p.FieldName = "Code"; });

    auto line = AddClass("OrderLine", "OrderLines", "Order");
    line->TableName = "Order Lines";
    line->CreateCollection = true;
    line->IncludeAddExisting = true;
    line->CollectionAddNewKey = true;
    line->RetrieveByPrimaryKey = true;
    AddEvent(*line, "RecordAdded", true);
    AddEvent(*line, "ErrorOccurred", true);
    AddProperty(*line, "OrderID", "Long", [](MOXProperty& p) { p.FieldName = "OrderID"; });
    // The column name "Line No" differs from the property name, so any key line must map the key
    // column back to LineNo.
    AddProperty(*line, "LineNo", "Integer", [](MOXProperty& p) { p.FieldName = "Line No"; });
    AddProperty(*line, "StoreCode", "String", [](MOXProperty& p) { p.FieldName = "StoreCode"; });
    AddProperty(*line, "ProductID", "Long", [](MOXProperty& p) {
        p.FieldName = "ProductID";
        p.LookupTable = "Products";
        p.LookupJoinField = "ProductID";
        p.LookupUseOuterJoin = true;
        // The lookup field Description shares its name with the own column read by the Description
        // property below.
        p.MOXLookupFields()->Add("Description", "String", "ProductDescription", "ProductDescription");
        p.MOXLookupFields()->Add("Price", "Currency", "ListPrice", "ListPrice");
    });
    AddProperty(*line, "Description", "String", [](MOXProperty& p) { p.FieldName = "Description"; });
    AddProperty(*line, "Shipped", "Date", [](MOXProperty& p) { p.FieldName = "Shipped"; });
    AddProperty(*line, "Extra", "Variant", [](MOXProperty& p) { p.FieldName = "Extra"; });
    AddProperty(*line, "Picture", "StdPicture", [](MOXProperty& p) { p.FieldName = "Picture"; });
    AddProperty(*line, "Quantity", "Long", [](MOXProperty& p) {
        p.FieldName = "Quantity";
        p.ReadOnly = true;
    });
    AddProperty(*line, "Total", "Currency", [](MOXProperty& p) {
        p.FieldName = "Total";
        // Writable through Let or Set is turned off here, unlike the read-only Quantity above.
        p.PropertyLetSet = false;
    });
    // Scratch has no FieldName, so it stands for no column.
    AddProperty(*line, "Scratch", "String");
    AddBuiltInProperty(*line, "Modified", "Boolean");
    // The key lists column names, so "Line No" is used here rather than the property name LineNo.
    AddKey(*line, 0, {"OrderID", "Line No"});
    AddRelationship(*line, "FK_Order", "Orders", {{"OrderID", "OrderID"}});
    AddRelationship(*line, "FK_Store", "Orders", {{"StoreCode", "Code"}});

    auto note = AddClass("LineNote", "LineNotes", "OrderLine");
    note->TableName = "LineNotes";
    AddProperty(*note, "NoteOrderID", "Long", [](MOXProperty& p) { p.FieldName = "OrderID"; });
    AddProperty(*note, "NoteLineNo", "Integer", [](MOXProperty& p) { p.FieldName = "LineNo"; });
    AddRelationship(*note, "FK_Line", "Order Lines",
                    {{"OrderID", "OrderID"}, {"LineNo", "Line No"}, {"Unmapped", "X"}});

    auto tag = AddClass("NoteTag", "NoteTags", "LineNote");
    // NoteTag makes LineNote a parent as well, so OrderLine has both a child and a grandchild.
    tag->TableName = "NoteTags";
    return line;
}

MOXOutputs CollectionTest::CollectionModule(const JOVClass& Class) {
    MOXOutputs module = generator.NewOutputs();
    // The parts are joined in module order: declarations, then properties, then methods.
    for (const MOXOutputs& part : {generator.WriteCollectionDeclarations(Class, classes),
                                   generator.WriteCollectionProperties(Class, classes),
                                   generator.WriteCollectionMethods(Class, classes)}) {
        for (const auto& line : part) {
            // Text, bold, colour and icon are all copied, so fixtures compare the same formatting
            // as the parts.
            module.Add(line->LineText, line->Bold, line->ForeColor, line->Icon);
        }
    }
    return module;
}

std::vector<std::string> CollectionTest::LinesStartingWith(const MOXOutputs& lines,
                                                           const std::string& start) {
    std::vector<std::string> found;
    for (const auto& line : lines) {
        const std::string& text = line->LineText;
        // Empty and all-space lines give npos and are skipped, even when start is empty.
        const std::size_t first = text.find_first_not_of(' ');
        // Where the text after the indent is shorter than start, compare sees only the shorter
        // remainder, so it reports no match.
        if (first != std::string::npos && text.compare(first, start.size(), start) == 0) {
            // Only leading spaces are removed; the rest of the line is kept as it is.
            found.push_back(text.substr(first));
        }
    }
    return found;
}

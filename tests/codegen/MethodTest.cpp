/*
 * Helpers that add keys, built-in methods, relationships and properties to a JOVClass through the
 * Add calls of its collections, giving each entry a key equal to its name. LineStarting searches
 * text lines by prefix.
 */
#include "MethodTest.h"

#include <algorithm>

// The key's name is its type number as text, so "0" is the primary key and "1" the identity key.
// Its columns are keyed by column name.
void MethodTest::AddTypedKey(JOVClass& Class, std::int32_t KeyType, const std::vector<KeyColumn>& columns) {
    auto key = Class.MOXKeys()->Add(KeyType, nullptr, std::to_string(KeyType));
    for (const KeyColumn& column : columns) {
        key->MOXColumns()->Add(column.ColumnName, column.ColumnDataType, "", column.ColumnName);
    }
}

// The true marks the method as built-in, and the false makes it a non-default method. Each
// argument is ByVal, not optional, has no default, is not an array, and is keyed by its variable
// name.
std::shared_ptr<MOXMethod> MethodTest::AddBuiltInMethod(JOVClass& Class, const std::string& MethodName,
                                                        const std::vector<Argument>& arguments,
                                                        const std::string& ReturnDataType) {
    auto method =
        Class.MOXMethods()->Add(MethodName, true, nullptr, ReturnDataType, "Public", false, MethodName);
    for (const Argument& argument : arguments) {
        method->Arguments()->Add(argument.ColumnName, argument.Index, true, argument.VariableName,
                                 argument.ParameterDataType, false, "", false, argument.VariableName);
    }
    return method;
}

// The relationship is named and keyed "FK_" plus the parent's table name. Each pair maps a child
// column to the parent's column.
void MethodTest::AddRelationship(JOVClass& Class, const std::string& ParentTableName,
                                 const std::vector<std::pair<std::string, std::string>>& columns) {
    auto relationship = Class.MOXRelationships()->Add("FK_" + ParentTableName, ParentTableName, nullptr,
                                                      "FK_" + ParentTableName);
    for (const auto& [column, parentColumn] : columns) {
        relationship->Columns()->Add(column, "", parentColumn, column);
    }
}

// The property's field name is set to the property's own name.
std::shared_ptr<MOXProperty> MethodTest::AddField(JOVClass& Class, const std::string& Name,
                                                  const std::string& DataType) {
    return AddProperty(Class, Name, DataType, [&Name](MOXProperty& p) { p.FieldName = Name; });
}

// A Boolean built-in property with both Get and Let procedures turned off.
void MethodTest::AddCatalogueProperty(JOVClass& Class, const std::string& PropertyName) {
    AddProperty(Class, PropertyName, "Boolean", [](MOXProperty& p) {
        p.PlusProperty = true;
        p.PropertyGet = false;
        p.PropertyLetSet = false;
    });
}

std::string MethodTest::LineStarting(const std::vector<std::string>& lines, const std::string& start) {
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&start](const std::string& line) { return line.starts_with(start); });
    // With an empty start, the first line is returned.
    return found == lines.end() ? std::string() : *found;
}

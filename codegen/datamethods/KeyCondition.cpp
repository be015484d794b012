/*
 * Builds the WHERE text of single-row lookups piece by piece. ArgumentKeyColumn matches an
 * argument to a key column. ConditionSegment turns that column into one segment of generated code,
 * with its trailing joint. TrimmedCondition strips the joint after the last segment once all the
 * segments are concatenated.
 */
#include "KeyCondition.h"

#include "CodeGeneration.h"

std::shared_ptr<MOXColumn> ArgumentKeyColumn(const JOVClass& Class, std::int32_t KeyType,
                                             const MOXParameter& Argument) {
    for (const auto& key : *Class.MOXKeys()) {
        if (key->KeyType != KeyType) {
            continue;
        }
        for (const auto& column : *key->MOXColumns()) {
            if (column->ColumnName == Argument.ColumnName) {
                return column;
            }
        }
    }
    return nullptr;
}

std::string ColumnReference(const CodeGeneration& generator, const std::string& column) {
    return "a." + generator.SqlColumnText(column);
}

std::string ConditionSegment(const CodeGeneration& generator, const MOXColumn& Column, bool Identity,
                             const std::string& Variable, const std::string& ReplaceJoint) {
    const std::string reference = ColumnReference(generator, Column.ColumnName);
    if (Identity) {
        return reference + " = ` & " + Variable + " ";
    }
    if (Column.ColumnDataType == "String" || Column.ColumnDataType == "Date") {
        return reference + " = '` & Replace(" + Variable + ", `'`" + ReplaceJoint + "`''`) & `' AND ";
    }
    return reference + " = ` & " + Variable + " & ` AND ";
}

// The trim depends on how the last segment ends. A quoted "… & `' AND " becomes "… & `'`". An
// unquoted "… ` & v & ` AND " becomes "… ` & v". An identity segment loses its closing blank.
std::string TrimmedCondition(std::string condition) {
    if (condition.size() <= 2) {
        return condition;
    }
    if (condition.ends_with("& `' AND ")) {
        return condition.replace(condition.size() - 5, 5, "`");
    }
    // An unquoted segment ends with its variable: cutting only " AND " would
    // leave an unclosed string literal behind it.
    if (condition.ends_with(" & ` AND ")) {
        return condition.erase(condition.size() - 9);
    }
    return condition.erase(condition.size() - 1);
}

/*
 * Builds the key arguments from a class's row-identifying columns. IdentityColumns and
 * PrimaryKeyColumns turn properties or a key into RowIdentifierColumn values. AddKeyParameters
 * then turns each column into a named by-value parameter. Names start with "a" or "an" and get a
 * number whenever they clash with the list.
 */
#include "KeyArguments.h"

#include "AsciiCase.h"
#include "Globals.h"

#include <algorithm>

namespace {

// Compares without regard to letter case, so "anID" and "AnId" count as the same name.
bool Holds(const ParameterList& list, const std::string& name) {
    return std::ranges::any_of(list, [&](const std::shared_ptr<MOXParameter>& entry) {
        return AsciiCase::Equal(entry->VariableName, name);
    });
}

// Tries the bare name first, then the name followed by 2, 3 and so on. The first number that is
// free wins.
std::string UniqueName(const ParameterList& list, const std::string& name) {
    if (!Holds(list, name)) {
        return name;
    }
    for (long number = 2;; ++number) {
        std::string numbered = name + std::to_string(number);
        if (!Holds(list, numbered)) {
            return numbered;
        }
    }
}

} // namespace

std::shared_ptr<MOXKey> FirstPrimaryKey(const JOVClass& Class) {
    for (const auto& key : *Class.MOXKeys()) {
        // Key order decides: the first key whose KeyType is 0 is used, and any later primary key
        // is ignored.
        if (key->KeyType == 0) {
            return key;
        }
    }
    return nullptr;
}

bool HasIdentityProperty(const JOVClass& Class) {
    return std::ranges::any_of(*Class.MOXProperties(), [](const std::shared_ptr<MOXProperty>& property) {
        return property->FieldIsIdentityCol;
    });
}

std::vector<RowIdentifierColumn> IdentityColumns(const JOVClass& Class) {
    std::vector<RowIdentifierColumn> columns;
    for (const auto& property : *Class.MOXProperties()) {
        if (property->FieldIsIdentityCol) {
            // Index is left at its default of 1, so every identity argument has the same Index.
            columns.push_back({.SourceName = property->PropertyName,
                               .ColumnName = property->FieldName,
                               .DataType = property->DataType,
                               .FromProperty = true});
        }
    }
    return columns;
}

std::vector<RowIdentifierColumn> PrimaryKeyColumns(const JOVClass& Class) {
    std::vector<RowIdentifierColumn> columns;
    const auto key = FirstPrimaryKey(Class);
    if (!key) {
        return columns;
    }
    // Pre-increment numbers the columns 1, 2, 3 in column order. A key with no columns gives an
    // empty vector.
    std::int16_t index = 0;
    for (const auto& column : *key->MOXColumns()) {
        columns.push_back({.SourceName = column->ColumnName,
                           .ColumnName = column->ColumnName,
                           .DataType = column->ColumnDataType,
                           .Index = ++index});
    }
    return columns;
}

std::string KeyArgumentName(const ProgramContext& context, const std::string& SourceName, bool ShowMessage) {
    // The article is chosen from the cleaned name's first letter, in upper case. If cleaning gives
    // "Order_ID", the result is "anOrder_ID"; "CustomerID" gives "aCustomerID".
    const std::string cleaned = Globals::MakeValidName(context, SourceName, ShowMessage);
    const char first = AsciiCase::Upper(cleaned.front());
    const bool vowel = first == 'A' || first == 'E' || first == 'I' || first == 'O' || first == 'U';
    return (vowel ? "an" : "a") + cleaned;
}

void AddKeyParameters(const ProgramContext& context, ParameterList& list,
                      const std::vector<RowIdentifierColumn>& columns, bool WithColumnNames) {
    for (const RowIdentifierColumn& column : columns) {
        MOXParameter parameter;
        // Each name is checked against the list as it grows, including entries added earlier in
        // this loop. Two columns that both become "anOrder_ID" therefore end up as "anOrder_ID"
        // and "anOrder_ID2".
        parameter.VariableName =
            UniqueName(list, KeyArgumentName(context, column.SourceName, column.FromProperty));
        parameter.ParameterDataType = column.DataType;
        parameter.ByValIndicator = true;
        parameter.Index = column.Index;
        if (WithColumnNames) {
            parameter.ColumnName = column.ColumnName;
        }
        list.AddCopy(parameter);
    }
}

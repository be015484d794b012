#pragma once

#include "JOVClass.h"
#include "ParameterList.h"
#include "ProgramContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The key arguments of the built-in Retrieve, Delete and RetrieveIdentity
// and the key parameters of the built-in event RecordDeleted: one by-value
// entry for each column that identifies a row of the class.

// One column that identifies a row, as its argument stands for it.
struct RowIdentifierColumn {
    std::string SourceName; // the identity property's PropertyName or the key column's ColumnName
    std::string ColumnName; // the property's FieldName or the key column's ColumnName
    std::string DataType;
    std::int16_t Index = 1;
    bool FromProperty = false; // cleaning an identity property's name may tell the user
};

// The first primary key (KeyType 0) in key order; null for none.
std::shared_ptr<MOXKey> FirstPrimaryKey(const JOVClass& Class);
// Whether some property of the class is its identity column.
bool HasIdentityProperty(const JOVClass& Class);

// Every identity property in property order, each at Index 1.
std::vector<RowIdentifierColumn> IdentityColumns(const JOVClass& Class);
// The columns of the first primary key, numbered from 1 in column order.
std::vector<RowIdentifierColumn> PrimaryKeyColumns(const JOVClass& Class);

// "an" before a cleaned name beginning with a vowel, else "a", then the
// name made valid by Globals.MakeValidName: "anEmployee_ID", "aCustomerID".
std::string KeyArgumentName(const ProgramContext& context, const std::string& SourceName, bool ShowMessage);

// Adds one by-value entry per column, keyed by its name. A name the list
// already holds (two columns that clean alike, "Order ID" and "Order_ID")
// takes the smallest number from 2 that makes it unique, so every column
// keeps its argument. Event parameters carry no column name.
void AddKeyParameters(const ProgramContext& context, ParameterList& list,
                      const std::vector<RowIdentifierColumn>& columns, bool WithColumnNames);

#pragma once

#include "CodeLines.h"
#include "JOVClass.h"
#include "JOVClasses.h"

#include <functional>
#include <string>
#include <vector>

class CodeGeneration;

// Lines and texts that the writers of reading methods share: reading the
// query into adoRS, assigning the row's columns and handing an object's key
// values to its child collections.

// The lines that open the query SQL into adoRS: with the Component Services
// read through the executor, whose error is raised again with the method's
// name in its source; otherwise on adoCon, forward-only, after setting the
// recordset's cache size when one is given.
void WriteOpenQuery(CodeLines& lines, bool ComponentServicesRead, const std::string& Method,
                    int CacheSize = 0);

// A column that a reading method copies from the row into a property or a
// lookup field of that name and type (as the model holds it).
struct LoadedColumn {
    std::string PropertyName;
    std::string DataType;
    std::string Column; // the name the column comes back under
    bool Lookup = false;
};

// The columns copied from the row, in property order: each property that is
// not built in, has a field and is in the class, followed by its lookup
// fields. The SELECT builder must have run on the class; each such property's
// FieldReference is left holding the name its column comes back under.
std::vector<LoadedColumn> LoadedColumns(const JOVClass& Class);

// Where the IIF of a plain type has blanks: the loaders write none after
// the comma before the empty value, and one before the value for a property
// but none for a lookup field; the related-rows reader writes one after each
// comma.
enum class IifSpacing { Loader, AfterEachComma };

// The assignment of a row's value (from RecordsetField) to Target, with Equals
// between them: a Variant directly; another object type with SET, Nothing for
// a Null column; a plain type through IIF with the type's empty value for a
// Null column, spaced as asked. A column without a type is a Variant.
std::string RowAssignment(const std::string& Target, const std::string& Equals, const LoadedColumn& Column,
                          const std::string& Value, IifSpacing Spacing = IifSpacing::Loader);

// The line that has a child collection retrieve the rows of an object of the
// class: Call followed by the arguments of the child's RetrieveRelated, one
// for each column of its relationships to this class that a child property
// maps (as its head declares them): Argument of the class's first property on the join column,
// joined by Separator; then RetrieveChildren when the child has children of
// its own. When the class has no property on such a join column the call
// cannot be written: the line is left out and RunWarnings says so.
void WriteChildRetrieve(CodeGeneration& Generator, CodeLines& Lines, int Levels, const std::string& Call,
                        const JOVClass& Child, const JOVClass& Class, const JOVClasses& Classes,
                        const std::string& Separator,
                        const std::function<std::string(const MOXProperty&)>& Argument);

#pragma once

// Which ODBC SQL type a parameter of each ADO data type is bound as.

#include <optional>
#include <span>

namespace db {

// An ADO data type number (db::AdoType) and the ODBC SQL data type that a
// value of that type is bound as.
struct AdoTypeMapping {
    int AdoType;
    short SqlType;
};

// Every ADO data type the layer binds: the one table between the program's
// type numbers and the driver's.
std::span<const AdoTypeMapping> AdoTypeMappings();

// The SQL type a parameter of an ADO type is bound as; none for a type the
// layer does not bind.
std::optional<short> SqlTypeOfAdoType(int adoType);

} // namespace db

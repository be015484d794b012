// The table between the ADO data type numbers of parameters and the ODBC SQL
// types they are bound as.
#include "db/AdoTypes.h"

#include "db/Parameter.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>

namespace db {
namespace {

// Several ADO types share one SQL type: unsigned integers are bound as the signed type of the same
// width, Currency as SQL_DECIMAL, Date as a timestamp and BSTR as SQL_WVARCHAR. Catalog's
// AdoTypeOf reads the table the other way and takes the first entry with a given SQL type. Each
// shared SQL type therefore reads back as the type listed first: SQL_SMALLINT as SmallInt,
// SQL_TYPE_TIMESTAMP as DBTimeStamp. Reordering the entries changes those answers.
constexpr std::array Mappings = {
    AdoTypeMapping{AdoType::SmallInt, SQL_SMALLINT},
    AdoTypeMapping{AdoType::UnsignedSmallInt, SQL_SMALLINT},
    AdoTypeMapping{AdoType::Integer, SQL_INTEGER},
    AdoTypeMapping{AdoType::UnsignedInt, SQL_INTEGER},
    AdoTypeMapping{AdoType::TinyInt, SQL_TINYINT},
    AdoTypeMapping{AdoType::UnsignedTinyInt, SQL_TINYINT},
    AdoTypeMapping{AdoType::BigInt, SQL_BIGINT},
    AdoTypeMapping{AdoType::UnsignedBigInt, SQL_BIGINT},
    AdoTypeMapping{AdoType::Single, SQL_REAL},
    AdoTypeMapping{AdoType::Double, SQL_DOUBLE},
    AdoTypeMapping{AdoType::Decimal, SQL_DECIMAL},
    AdoTypeMapping{AdoType::Currency, SQL_DECIMAL},
    AdoTypeMapping{AdoType::Numeric, SQL_NUMERIC},
    AdoTypeMapping{AdoType::Boolean, SQL_BIT},
    AdoTypeMapping{AdoType::DBTimeStamp, SQL_TYPE_TIMESTAMP},
    AdoTypeMapping{AdoType::Date, SQL_TYPE_TIMESTAMP},
    AdoTypeMapping{AdoType::DBDate, SQL_TYPE_DATE},
    AdoTypeMapping{AdoType::DBTime, SQL_TYPE_TIME},
    AdoTypeMapping{AdoType::GUID, SQL_GUID},
    AdoTypeMapping{AdoType::Char, SQL_CHAR},
    AdoTypeMapping{AdoType::VarChar, SQL_VARCHAR},
    AdoTypeMapping{AdoType::LongVarChar, SQL_LONGVARCHAR},
    AdoTypeMapping{AdoType::WChar, SQL_WCHAR},
    AdoTypeMapping{AdoType::VarWChar, SQL_WVARCHAR},
    AdoTypeMapping{AdoType::BSTR, SQL_WVARCHAR},
    AdoTypeMapping{AdoType::LongVarWChar, SQL_WLONGVARCHAR},
    AdoTypeMapping{AdoType::Binary, SQL_BINARY},
    AdoTypeMapping{AdoType::VarBinary, SQL_VARBINARY},
    AdoTypeMapping{AdoType::LongVarBinary, SQL_LONGVARBINARY},
};

} // namespace

std::span<const AdoTypeMapping> AdoTypeMappings() {
    // The span views the static array, so it stays valid for the whole run.
    return Mappings;
}

std::optional<short> SqlTypeOfAdoType(int adoType) {
    // A linear search by ADO number; a number listed nowhere gives none.
    const auto found =
        std::ranges::find_if(Mappings, [adoType](const AdoTypeMapping& m) { return m.AdoType == adoType; });
    if (found == Mappings.end()) {
        return std::nullopt;
    }
    return found->SqlType;
}

} // namespace db

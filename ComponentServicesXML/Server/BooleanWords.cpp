/*
 * Rewrites the values of Boolean columns in a recordset as the words "True" and "False".
 * WithBooleanWords finds the columns whose SqlType equals the SQL type that db::SqlTypeOfAdoType
 * gives for the ADO Boolean type. It then copies each row, passes that row's cells in those
 * columns through BooleanWord, and builds a new recordset with the same column descriptions.
 */
#include "BooleanWords.h"

#include "SameName.h"
#include "db/AdoTypes.h"
#include "db/Parameter.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace JOVCS {
namespace {

using db::SqlTypeOfAdoType;

// Each word is compared with platform::SameName, so the comparison follows that function's rules.
constexpr std::array<std::string_view, 3> TrueTexts{"1", "t", "true"};
constexpr std::array<std::string_view, 3> FalseTexts{"0", "f", "false"};

bool IsOneOf(std::string_view text, const std::array<std::string_view, 3>& texts) {
    return std::ranges::any_of(texts, [&](std::string_view word) { return platform::SameName(text, word); });
}

} // namespace

db::DbValue BooleanWord(const db::DbValue& value) {
    if (value && IsOneOf(*value, TrueTexts)) {
        return "True";
    }
    // A Null value is returned unchanged, and so is any text in neither list; for example "yes"
    // stays "yes".
    return value && IsOneOf(*value, FalseTexts) ? db::DbValue("False") : value;
}

db::Recordset WithBooleanWords(db::Recordset rows) {
    // Each column's SqlType is compared with this optional.
    const std::optional<short> boolean = SqlTypeOfAdoType(db::AdoType::Boolean);
    std::vector<std::size_t> booleans;
    for (std::size_t column = 0; column < rows.Columns().size(); ++column) {
        if (rows.Columns()[column].SqlType == boolean) {
            booleans.push_back(column);
        }
    }
    // Rows without a Boolean column, the usual case, are handed on as read.
    if (!rows.IsOpen() || booleans.empty()) {
        // Nothing is copied here: the recordset goes back as it came.
        return rows;
    }
    std::vector<std::vector<db::DbValue>> values;
    // The row count is known ahead of the loop, so the outer vector grows only once.
    values.reserve(rows.RecordCount());
    for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
        std::vector<db::DbValue> row = rows.Row(i);
        for (const std::size_t column : booleans) {
            row[column] = BooleanWord(row[column]);
        }
        values.push_back(std::move(row));
    }
    // The result is a new recordset built from the copied values, with the original column
    // descriptions.
    return db::Recordset(rows.Columns(), std::move(values));
}

} // namespace JOVCS

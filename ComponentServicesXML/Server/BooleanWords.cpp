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
    return value && IsOneOf(*value, FalseTexts) ? db::DbValue("False") : value;
}

db::Recordset WithBooleanWords(const db::Recordset& rows) {
    if (!rows.IsOpen()) {
        return rows;
    }
    std::vector<std::vector<db::DbValue>> values;
    for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
        std::vector<db::DbValue> row = rows.Row(i);
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (rows.Columns().at(column).SqlType == SqlTypeOfAdoType(db::AdoType::Boolean)) {
                row[column] = BooleanWord(row[column]);
            }
        }
        values.push_back(std::move(row));
    }
    return db::Recordset(rows.Columns(), std::move(values));
}

} // namespace JOVCS

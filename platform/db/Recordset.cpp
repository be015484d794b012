// A recordset's columns and values found by name.
#include "db/Recordset.h"

#include "SameName.h"
#include "db/DbError.h"

namespace db {

using platform::SameName;

// Starts open and takes over the given columns and rows by moving them rather than copying.
Recordset::Recordset(std::vector<Column> columns, std::vector<std::vector<DbValue>> rows)
    : open_(true), columns_(std::move(columns)), rows_(std::move(rows)) {}

// Names are compared with SameName in column order, so the first match wins and a later column
// with the same name is never found; no match gives nullopt.
std::optional<std::size_t> Recordset::FindColumn(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (SameName(columns_[i].Name, name)) {
            return i;
        }
    }
    return std::nullopt;
}

// An unknown column name throws ItemNotFound quoting it; a row with fewer values than the column's
// index makes at() throw instead.
const DbValue& Recordset::Get(std::size_t row, std::string_view column) const {
    const std::optional<std::size_t> index = FindColumn(column);
    if (!index) {
        throw DbError(DbErrors::ItemNotFound, "The recordset has no column \"" + std::string(column) + "\".");
    }
    return Row(row).at(*index);
}

// A missing value reads as empty text, so it cannot be told apart from an empty string.
std::vector<std::string> Recordset::Texts(std::size_t column) const {
    std::vector<std::string> texts;
    texts.reserve(rows_.size());
    for (const std::vector<DbValue>& row : rows_) {
        texts.push_back(row.at(column).value_or(""));
    }
    return texts;
}

} // namespace db

#pragma once

// The rows of a query, read whole and detached from their connection.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// One value of a row or a parameter: Null, or the value as text (UTF-8; the
// bytes themselves for binary columns).
using DbValue = std::optional<std::string>;

// A result column as the driver describes it.
struct Column {
    std::string Name;
    short SqlType = 0; // the ODBC SQL data type
    std::size_t Size = 0;
    short DecimalDigits = 0;
};

// The rows of a query, read whole and detached from the connection that read
// them, so it stays usable after that connection is gone. A default-made
// recordset is closed: it holds no result at all.
class Recordset {
public:
    Recordset() = default;
    Recordset(std::vector<Column> columns, std::vector<std::vector<DbValue>> rows);

    bool IsOpen() const { return open_; }
    const std::vector<Column>& Columns() const { return columns_; }
    std::size_t RecordCount() const { return rows_.size(); }
    // Rows count from 0.
    const std::vector<DbValue>& Row(std::size_t index) const { return rows_.at(index); }

    // The position of the column of that name, ignoring ASCII case as field
    // names are looked up.
    std::optional<std::size_t> FindColumn(std::string_view name) const;
    // The value of a row's column; a name the recordset lacks raises DbError.
    const DbValue& Get(std::size_t row, std::string_view column) const;
    // One column of every row, a null as empty text.
    std::vector<std::string> Texts(std::size_t column) const;

private:
    bool open_ = false;
    std::vector<Column> columns_;
    std::vector<std::vector<DbValue>> rows_;
};

} // namespace db

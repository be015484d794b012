#pragma once

#include "StellionExport.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace JOVCS {

// A field's value: none for Null, else its text (UTF-8; a binary field's
// bytes).
using FieldValue = std::optional<std::string>;

// The rows a call hands back, read whole and detached from the connection
// that read them. Copies share the rows. A recordset that is not open (a
// procedure that gave no rows) has no fields and no rows.
class STELLION_EXPORT Recordset final {
public:
    // The rows as the library holds them; only the library makes them.
    class Rows;
    explicit Recordset(std::shared_ptr<const Rows> rows);
    ~Recordset();

    bool IsOpen() const;
    std::size_t RecordCount() const;
    std::size_t FieldCount() const;
    // Fields and rows count from 0; a position past the last raises VbError 9
    // (Subscript out of range).
    const std::string& FieldName(std::size_t field) const;
    const FieldValue& Value(std::size_t row, std::size_t field) const;
    // The position of the field of that name, ignoring ASCII case.
    std::optional<std::size_t> FindField(std::string_view name) const;
    // The value of a row's field by name; a name the recordset lacks raises
    // VbError 3265.
    const FieldValue& Get(std::size_t row, std::string_view field) const;

private:
    std::shared_ptr<const Rows> rows_;
};

} // namespace JOVCS

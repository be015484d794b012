/*
 * Gives callers read-only access to rows the database layer has already read. Each Recordset holds
 * a shared pointer to immutable Rows, so its copies share one db::Recordset. The positional
 * accessors check positions first and then forward to it.
 */
#include "Recordset.h"

#include "RecordsetRows.h"
#include "VbError.h"

namespace JOVCS {
namespace {

// Positions count from 0, so a position equal to count is already past the end; in an empty
// recordset every position fails.
void CheckPosition(std::size_t position, std::size_t count) {
    if (position >= count) {
        throw VbError(VbErrors::SubscriptOutOfRange, "Subscript out of range");
    }
}

} // namespace

std::shared_ptr<Recordset> MakeRecordset(db::Recordset rows) {
    return std::make_shared<Recordset>(std::make_shared<const Recordset::Rows>(std::move(rows)));
}

Recordset::Recordset(std::shared_ptr<const Rows> rows) : rows_(std::move(rows)) {}

Recordset::~Recordset() = default;

bool Recordset::IsOpen() const {
    return rows_->Value.IsOpen();
}

std::size_t Recordset::RecordCount() const {
    return rows_->Value.RecordCount();
}

std::size_t Recordset::FieldCount() const {
    return rows_->Value.Columns().size();
}

const std::string& Recordset::FieldName(std::size_t field) const {
    CheckPosition(field, FieldCount());
    return rows_->Value.Columns()[field].Name;
}

const FieldValue& Recordset::Value(std::size_t row, std::size_t field) const {
    CheckPosition(row, RecordCount());
    CheckPosition(field, FieldCount());
    return rows_->Value.Row(row)[field];
}

std::optional<std::size_t> Recordset::FindField(std::string_view name) const {
    return rows_->Value.FindColumn(name);
}

// Only the row is checked here; the field name is left to db::Recordset::Get.
const FieldValue& Recordset::Get(std::size_t row, std::string_view field) const {
    CheckPosition(row, RecordCount());
    return rows_->Value.Get(row, field);
}

} // namespace JOVCS

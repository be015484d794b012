#include "TransactionLog.h"

#include "ObjectNames.h"
#include "db/ConnectionString.h"

#include <charconv>
#include <sstream>

namespace JOVCS {
namespace {

std::int32_t IdentityOf(const db::DbValue& value) {
    std::int32_t id = 0;
    if (value) {
        const char* end = value->data() + value->size();
        if (std::from_chars(value->data(), end, id).ptr != end) {
            return 0;
        }
    }
    return id;
}

} // namespace

std::string LoggedDirective(const pugi::xml_document& directive) {
    pugi::xml_document copy;
    copy.reset(directive);
    for (const char* name : {"CON", "LogToDB"}) {
        if (pugi::xml_attribute attribute = copy.first_child().attribute(name)) {
            attribute.set_value(db::MaskPasswords(attribute.value()).c_str());
        }
    }
    std::ostringstream text;
    copy.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return text.str();
}

TransactionLog::TransactionLog(std::unique_ptr<db::Connection> connection, std::string LogToDB,
                               std::string LogToTable)
    : connection_(std::move(connection)), logToDB_(std::move(LogToDB)), logToTable_(std::move(LogToTable)) {}

void TransactionLog::Write(const pugi::xml_document& directive, const std::string& User) noexcept {
    try {
        WriteRow(directive, User);
    } catch (...) {
        on_ = false;
    }
}

void TransactionLog::WriteRow(const pugi::xml_document& directive, const std::string& User) {
    // The name reaches the SQL text only as quoted identifiers; a name that is
    // not a table name turns logging off before anything is opened.
    const std::optional<db::ObjectName> table = TableNameOf(logToTable_);
    if (!table) {
        on_ = false;
        return;
    }
    connection_->Open(logToDB_);
    table_ = connection_->QuoteName(*table);
    shape_ = connection_->Query("SELECT * FROM " + table_ + " WHERE 1=0");
    const db::DbValue id = connection_->InsertRow(
        *table, {{"TransactionXML", LoggedDirective(directive)}, {"ByUser", User}}, "IDTransaction");
    id_ = IdentityOf(id);
    on_ = id_ != 0;
}

std::string TransactionLog::ColumnName(std::string_view name) const {
    const std::optional<std::size_t> index = shape_.FindColumn(name);
    return connection_->QuoteIdentifier(index ? shape_.Columns()[*index].Name : std::string(name));
}

void TransactionLog::Complete() noexcept {
    if (!on_) {
        return;
    }
    try {
        connection_->Execute("UPDATE " + table_ + " SET " + ColumnName("Complete") + " = 1 WHERE " +
                                 ColumnName("IDTransaction") + " = ?",
                             {std::to_string(id_)});
        connection_->Close();
    } catch (...) {
        on_ = false;
    }
}

} // namespace JOVCS

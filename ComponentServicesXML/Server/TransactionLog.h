#pragma once

#include "db/Connection.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace JOVCS {

// The directive as the log row stores it: serialised as loaded, with the
// passwords in its root's CON and LogToDB attributes masked. The room for
// sizeHint bytes is taken at once: the text of a large directive then grows
// in one piece, not by doubling.
std::string LoggedDirective(const pugi::xml_document& directive, std::size_t sizeHint = 0);

// The transaction log of one directive call: a row written before the call's
// work and marked complete after it. Logging never fails a call: a step that
// fails switches it off for the rest of the call.
class TransactionLog {
public:
    TransactionLog(std::unique_ptr<db::Connection> connection, std::string LogToDB, std::string LogToTable);

    bool IsOn() const { return on_; }
    // Writes the row for the directive and the user; sizeHint as LoggedDirective takes it.
    void Write(const pugi::xml_document& directive, const std::string& User, std::size_t sizeHint) noexcept;
    // Marks the row complete, after the call's work was committed.
    void Complete() noexcept;

private:
    void WriteRow(const pugi::xml_document& directive, const std::string& User, std::size_t sizeHint);
    std::string ColumnName(std::string_view name) const;

    std::unique_ptr<db::Connection> connection_;
    std::string logToDB_;
    std::string logToTable_;
    bool on_ = true;
    std::string table_;   // the table name quoted for the driver
    db::Recordset shape_; // the table's columns
    std::int32_t id_ = 0;
};

} // namespace JOVCS

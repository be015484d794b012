/*
 * Logs one directive call in a database table: Write inserts a row holding the masked directive
 * and the user, and Complete later sets that row's Complete column to 1 and closes the connection.
 * WriteRow leaves the quoted table name, the table's columns and the row's identity in table_,
 * shape_ and id_, and Complete reads all three, so Complete only means something after Write. Any
 * exception, a table name that matches no application table, or an identity of 0 turns on_ off,
 * and Complete does nothing once it is off.
 */
#include "TransactionLog.h"

#include "ObjectNames.h"
#include "XmlText.h"
#include "db/ConnectionString.h"

#include <charconv>

namespace JOVCS {
namespace {

// A null value gives 0, as does any text that is not wholly a decimal number: "12a" stops at the
// "a", and "2147483648" is out of range and leaves id at 0.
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

// The two root attributes whose values are connection strings, and so have their passwords masked.
bool IsConnectionAttribute(std::string_view name) {
    return name == "CON" || name == "LogToDB";
}

// Writes the root element with its connection attributes masked. Its start
// tag comes from a document of that element alone, with the masked values;
// its children are written from the directive itself, which is never copied.
void WriteMaskedRoot(pugi::xml_node root, std::string& text) {
    pugi::xml_document start;
    pugi::xml_node element = start.append_child(root.name());
    for (pugi::xml_attribute attribute : root.attributes()) {
        element.append_attribute(attribute.name())
            .set_value(IsConnectionAttribute(attribute.name()) ? db::MaskPasswords(attribute.value()).c_str()
                                                               : attribute.value());
    }
    StringWriter writer(text);
    // A childless root is just the copy's start tag, saved as an empty-element tag.
    if (!root.first_child()) {
        start.save(writer, "", XmlTextFormat, pugi::encoding_utf8);
        return;
    }
    const std::string endTag = "</" + std::string(root.name()) + ">";
    // Without empty-element tags the childless copy is saved as a start and end tag pair; cutting
    // off its end tag (12 characters for "</Directive>") leaves the start tag open for the
    // children.
    start.save(writer, "", XmlTextFormat | pugi::format_no_empty_element_tags, pugi::encoding_utf8);
    text.resize(text.size() - endTag.size());
    for (pugi::xml_node child : root.children()) {
        child.print(writer, "", XmlTextFormat, pugi::encoding_utf8, 1);
    }
    text += endTag;
}

} // namespace

// Only the first top-level node is masked, and only when it is an element; every other top-level
// node is printed as it stands.
std::string LoggedDirective(const pugi::xml_document& directive, std::size_t sizeHint) {
    std::string text;
    text.reserve(sizeHint);
    for (pugi::xml_node node : directive.children()) {
        if (node == directive.first_child() && node.type() == pugi::node_element) {
            WriteMaskedRoot(node, text);
        } else {
            StringWriter writer(text);
            node.print(writer, "", XmlTextFormat, pugi::encoding_utf8);
        }
    }
    return text;
}

TransactionLog::TransactionLog(std::unique_ptr<db::Connection> connection, std::string LogToDB,
                               std::string LogToTable)
    : connection_(std::move(connection)), logToDB_(std::move(LogToDB)), logToTable_(std::move(LogToTable)) {}

void TransactionLog::Write(const pugi::xml_document& directive, const std::string& User,
                           std::size_t sizeHint) noexcept {
    // Whatever WriteRow throws, whether from opening, the table lookup or the insert, is caught
    // here and turns logging off, so the call's own work goes on.
    try {
        WriteRow(directive, User, sizeHint);
    } catch (...) {
        on_ = false;
    }
}

void TransactionLog::WriteRow(const pugi::xml_document& directive, const std::string& User,
                              std::size_t sizeHint) {
    // The name reaches the SQL text only as a name; one that names none of
    // the application's tables turns logging off before anything is written.
    connection_->Open(logToDB_);
    const std::optional<db::ObjectName> table = ApplicationTable(*connection_, logToTable_);
    if (!table) {
        on_ = false;
        return;
    }
    // Kept for Complete, which builds its UPDATE from the quoted name and the columns read here.
    table_ = connection_->QuoteName(*table);
    shape_ = connection_->Query(connection_->Catalogue().ColumnsRead(table_));
    // Built in place: the logged directive may be large, and is not copied.
    std::vector<db::FieldValue> fields(2);
    fields[0] = {"TransactionXML", LoggedDirective(directive, sizeHint)};
    fields[1] = {"ByUser", User};
    // The insert answers the new row's IDTransaction value, which is what Complete uses to find
    // the row.
    const db::DbValue id = connection_->InsertRow(*table, fields, "IDTransaction");
    id_ = IdentityOf(id);
    // An identity of 0 leaves no row that Complete could mark.
    on_ = id_ != 0;
}

// Quotes the column's name as the table's columns give it; a name that is not found is quoted as
// it was asked for.
std::string TransactionLog::ColumnName(std::string_view name) const {
    const std::optional<std::size_t> index = shape_.FindColumn(name);
    return connection_->QuoteIdentifier(index ? shape_.Columns()[*index].Name : std::string(name));
}

void TransactionLog::Complete() noexcept {
    if (!on_) {
        return;
    }
    try {
        // The identity goes in as a parameter, not as part of the SQL text.
        connection_->Execute("UPDATE " + table_ + " SET " + ColumnName("Complete") + " = 1 WHERE " +
                                 ColumnName("IDTransaction") + " = ?",
                             {std::to_string(id_)});
        connection_->Close();
    } catch (...) {
        on_ = false;
    }
}

} // namespace JOVCS

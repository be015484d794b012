#include "DirectiveFrame.h"

#include "ErrorInformation.h"

namespace JOVCS {
namespace {

// A character reference to NUL ("&#0;", "&#x00;"): no XML document holds that
// character, and a value read as text would end at it.
bool HoldsNulReference(std::string_view text) {
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t digits = at + 2;
        if (digits < text.size() && (text[digits] == 'x' || text[digits] == 'X')) {
            ++digits;
        }
        std::size_t end = digits;
        while (end < text.size() && text[end] == '0') {
            ++end;
        }
        if (end > digits && end < text.size() && text[end] == ';') {
            return true;
        }
    }
    return false;
}

} // namespace

void DirectiveFrame::Load(std::string text) {
    text_ = std::move(text);
    if (text_.find('\0') != std::string::npos || HoldsNulReference(text_)) {
        RaiseExecutorError(ExecutorErrors::NotXml,
                           "The directive is not well-formed XML: it holds a NUL character.");
    }
    // Declarations, comments and processing instructions stay nodes, so that
    // one standing first is seen as the document's first node.
    constexpr unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                                 pugi::parse_pi | pugi::parse_doctype;
    const pugi::xml_parse_result parsed =
        directive_.load_buffer_inplace(text_.data(), text_.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        directive_.reset();
        RaiseExecutorError(ExecutorErrors::NotXml, std::string("The directive is not well-formed XML: ") +
                                                       parsed.description() + " at offset " +
                                                       std::to_string(parsed.offset) + ".");
    }
    root_ = directive_.first_child();
    if (root_.type() != pugi::node_element) {
        RaiseExecutorError(ExecutorErrors::NoRoot, "The directive does not begin with its root element.");
    }
}

void DirectiveFrame::ReleaseDirective() noexcept {
    root_ = {};
    directive_.reset();
    std::string().swap(text_);
}

std::string DirectiveFrame::Required(const char* name) const {
    const pugi::xml_attribute attribute = root_.attribute(name);
    if (!attribute) {
        RaiseExecutorError(ExecutorErrors::MissingAttribute,
                           std::string("The directive's root element has no attribute ") + name + ".");
    }
    return attribute.value();
}

std::string DirectiveFrame::Optional(const char* name) const {
    return root_.attribute(name).value();
}

db::Connection& DirectiveFrame::Begin(const std::string& CON, db::Connection::Holds holds) {
    const std::string LogToDB = Optional("LogToDB");
    const std::string LogToTable = Optional("LogToTable");
    const std::string User = Optional("User");
    main_ = CreateConnection(context_);
    if (!LogToDB.empty() && !LogToTable.empty()) {
        log_.emplace(CreateConnection(context_), LogToDB, LogToTable);
        // The logged text is about as long as the text the directive came in.
        log_->Write(directive_, User, text_.size() + text_.size() / 16);
    }
    // The layer's recordsets are always read whole and detached, as a
    // client-side cursor reads them. A failed statement fails the whole call,
    // which rolls its transaction back, so no statement needs a savepoint.
    main_->Open(CON, {.StatementRollback = false});
    // A Query or a procedure may change the session on PostgreSQL; SQLite's
    // is out of a directive's reach.
    if (main_->DbmsName() == "PostgreSQL") {
        found_.emplace(*main_, CON);
    }
    main_->BeginTrans(holds);
    return *main_;
}

void DirectiveFrame::Commit() {
    main_->CommitTrans();
}

void DirectiveFrame::Finish() noexcept {
    Release();
    if (log_) {
        log_->Complete();
    }
}

void DirectiveFrame::Release() noexcept {
    if (found_) {
        found_->HandBack();
        found_.reset();
    }
    if (main_) {
        main_->Close();
    }
}

void DirectiveFrame::VoteComplete() noexcept {
    if (context_ != nullptr) {
        try {
            context_->SetComplete();
        } catch (...) {
            // Committed work stays a success.
        }
    }
}

void DirectiveFrame::Abort() noexcept {
    if (context_ != nullptr) {
        try {
            context_->SetAbort();
        } catch (...) {
            // The call already fails; its error document stays the reply.
        }
    }
}

} // namespace JOVCS

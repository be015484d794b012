#pragma once

#include "ContextConnection.h"
#include "FoundSession.h"
#include "TransactionLog.h"
#include "db/Connection.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>

namespace JOVCS {

// The frame that both directive methods run their work in: the directive and
// its root, the optional transaction log, the main connection with its
// transaction, the completion after the commit and the vote on failure.
//
// A directive method uses it in this order:
//   Load, Required for each of its own attributes, Begin, (its work on the
//   main connection), Commit, then Finish; on any error, Abort.
// Releasing the frame releases the main connection as Finish does, rolling
// back a transaction that was not committed before the hand-back.
class DirectiveFrame {
public:
    explicit DirectiveFrame(ObjectContext* context) : context_(context) {}
    ~DirectiveFrame() { Release(); }
    DirectiveFrame(const DirectiveFrame&) = delete;
    DirectiveFrame& operator=(const DirectiveFrame&) = delete;

    // Loads the directive text, which the frame keeps: the document is read
    // in place, its strings left where they stand in the text. Its root is
    // the document's first node, which must be an element (a declaration or
    // comment first leaves no root).
    void Load(std::string text);
    pugi::xml_node Root() const { return root_; }
    const pugi::xml_document& Document() const { return directive_; }

    // Lets the directive go once the work is done with it, so that the reply
    // is not built beside it.
    void ReleaseDirective() noexcept;

    // The text of a required root attribute, named exactly; a missing one is
    // an error.
    std::string Required(const char* name) const;

    // Reads the logging attributes, makes the connections, writes the log row
    // when logging is on, then opens the main connection on CON and begins
    // its transaction.
    db::Connection& Begin(const std::string& CON,
                          db::Connection::Holds holds = db::Connection::Holds::Statements);

    // Commits the main transaction: the last step that may fail the call.
    void Commit();

    // After the commit: hands the main connection back as the call found it
    // (see FoundSession), closes it and completes the log row. Nothing here
    // can fail the call any more.
    void Finish() noexcept;

    // Casts the success vote when there is a context; errors are ignored, as
    // the work is committed.
    void VoteComplete() noexcept;

    // The failure path's vote: SetAbort when there is a context.
    void Abort() noexcept;

private:
    std::string Optional(const char* name) const;
    // Hands the main connection back, rolling back first what was not
    // committed (a rollback alone leaves session state such as advisory
    // locks), and closes it.
    void Release() noexcept;

    ObjectContext* context_;
    std::string text_; // holds the directive's strings: it must outlive the document
    pugi::xml_document directive_;
    pugi::xml_node root_;
    std::optional<TransactionLog> log_;
    std::unique_ptr<db::Connection> main_;
    std::optional<FoundSession> found_; // the main connection's session
};

} // namespace JOVCS

// What a connection's connect made of its session: the refusals of a connect
// whose driver or connect-time statements did not leave it as the data source
// means it.
#include "db/ConnectionHandles.h"

#include "db/AsciiLetters.h"
#include "db/DbError.h"
#include "db/Odbc.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace db {
namespace {

// The driver tells a failed connect-time statement with the server's error
// as a warning of an option value changed; the connect itself succeeds.
bool OneFailed(const std::vector<ProviderError>& warnings) {
    return std::ranges::any_of(warnings,
                               [](const ProviderError& warning) { return warning.SQLState == "01S02"; });
}

// Why a connect with information is refused. Without connect-time
// statements the driver connects here with plain success (the server's
// notices and warnings at a connect are not passed on), so every record
// with them is one of theirs. It gives success with information and no
// record for a statement that it did not send: one that begins with "{" or
// holds a "?" outside quotes, which it reads as a parameter marker.
std::string ConnectRefusal(const std::string& dataSource, const std::vector<ProviderError>& info) {
    const std::string statements =
        "the data source \"" + dataSource + "\" runs at each connect (its ConnSettings)";
    if (info.empty()) {
        return "The connection is refused: the driver did not run a statement that " + statements +
               ", without saying why; it sends no statement that begins with \"{\" or holds a \"?\" outside "
               "quotes (a parameter marker to the driver): write the statements without braces, and jsonb's "
               "\"?\" operators as their functions (jsonb_exists).";
    }
    const bool failed = OneFailed(info);
    std::string description =
        failed ? "The connection is refused: a statement that " + statements + " failed:"
               : "The connection is refused: the driver warned while it ran the statements "
                 "that " +
                     statements + ":";
    for (const ProviderError& record : info) {
        description += !failed || record.SQLState == "01S02" ? " " + record.Description : "";
    }
    return description;
}

} // namespace

const std::vector<std::string>& Connection::ConnectStatements() const {
    return connectSettings_.Statements;
}

bool Connection::ConnectStatementsRunAgain() const {
    return connectSettings_.RunAgain;
}

// A session whose connect-time statements did not all run as they stand is
// not the one the data source's administrator made: it may hold the login's
// rights where they meant to drop them.
void Connection::RefuseFailedConnect(const std::optional<std::vector<ProviderError>>& info) {
    if (DbmsName() != "PostgreSQL") {
        connectSettings_ = {};
        return;
    }
    const ConnectSettings& settings = connectSettings_;
    if (settings.Refusal.empty() && (settings.Statements.empty() || !info)) {
        return;
    }
    if (DriverManagerPools()) {
        EndSession();
    }
    // A statement that failed once its share of the connect's time bound had
    // passed was cancelled by it (see StatementShare).
    const auto waited = std::chrono::steady_clock::now() - connectStarted_;
    if (info && OneFailed(*info) && plan_.TimeoutSeconds > 0 &&
        waited >= StatementShare(plan_.TimeoutSeconds, settings.Statements.size())) {
        throw TimedOut(*info, plan_.Target, plan_.TimeoutSeconds, waited);
    }
    const std::string description =
        settings.Refusal.empty() ? ConnectRefusal(plan_.DataSource, *info)
                                 : "The connection is refused: the ConnSettings of the data source \"" +
                                       plan_.DataSource + "\" " + settings.Refusal;
    std::vector<ProviderError> errors{{DbErrors::ProviderNotAccepted, description, 0, LayerSource, "08004"}};
    if (info) {
        errors.insert(errors.end(), info->begin(), info->end());
    }
    throw DbError(std::move(errors));
}

namespace {

// What the driver and the server say the connection reached: PostgreSQL's
// or SQLite's driver; Unknown for any other.
DatabaseProduct ReportedProduct(const std::string& driverName, const std::string& dbms) {
    const std::string driver = AsciiLowerText(driverName);
    if (dbms == "PostgreSQL" || driver.starts_with("psqlodbc")) {
        return DatabaseProduct::PostgreSQL;
    }
    return dbms == "SQLite" || driver.find("sqlite3odbc") != std::string::npos ? DatabaseProduct::SQLite
                                                                               : DatabaseProduct::Unknown;
}

std::string ProductName(DatabaseProduct product) {
    return product == DatabaseProduct::PostgreSQL ? "PostgreSQL" : "SQLite";
}

} // namespace

void Connection::RequireKnownDriver() {
    const DatabaseProduct reported = ReportedProduct(handles_->Source, DbmsName());
    if (reported == DatabaseProduct::Unknown || reported == plan_.Product) {
        return;
    }
    if (DriverManagerPools()) {
        EndSession();
    }
    const std::string driver = plan_.Driver ? plan_.Driver->Name : handles_->Source;
    const std::string library = plan_.Driver ? plan_.Driver->File : "";
    throw DbError({{DbErrors::ProviderNotAccepted,
                    "The connection to \"" + plan_.Target + "\" is refused: its ODBC driver \"" + driver +
                        "\" reached " + ProductName(reported) + ", but its library \"" + library +
                        "\" is not known as " + ProductName(reported) +
                        "'s driver, so the connection lacks what such a driver is given (the data source's "
                        "connect-time statements as read, the client encoding, a database file kept from "
                        "being made): register " +
                        ProductName(reported) + "'s own driver library.",
                    0, LayerSource, "08004"}});
}

// Whether the connect-time statements leave a session inside a transaction
// block (a BEGIN among them): its transaction then began at an earlier
// statement than the one asking. The same statements leave every session
// alike, so the server is asked once for each data source and statements in
// the process, at their first connect; each session of the key ran those
// very statements, which its connection string gave the driver.
bool Connection::LeftInTransaction() {
    // Not KeptAnswers, which holds a key's lock while it finds the answer:
    // this read may reconnect on a session the pool lost, and that connect
    // asks again for the same key. Never destroyed: a host may connect while
    // the process exits.
    static auto& lock = *new std::mutex;
    static auto& known = *new std::map<std::string, bool>;
    std::string key = plan_.DataSource;
    for (const std::string& statement : connectSettings_.Statements) {
        key += '\0' + statement;
    }
    {
        const std::lock_guard held(lock);
        if (const auto found = known.find(key); found != known.end()) {
            return found->second;
        }
    }
    const Recordset began =
        QuerySessionOnly("SELECT (pg_catalog.now() <> pg_catalog.statement_timestamp())::int");
    const bool left = began.RecordCount() == 1 && began.Row(0).at(0) == DbValue("1");
    const std::lock_guard held(lock);
    return known.emplace(std::move(key), left).first->second;
}

void Connection::RefuseOpenTransaction() {
    if (connectSettings_.Statements.empty() || !LeftInTransaction()) {
        return;
    }
    if (DriverManagerPools()) {
        EndSession();
    }
    throw DbError({{DbErrors::ProviderNotAccepted,
                    "The connection is refused: the statements that the data source \"" + plan_.DataSource +
                        "\" runs at each connect (its ConnSettings) leave its session inside a transaction, "
                        "in which nothing written would be committed.",
                    0, LayerSource, "08004"}});
}

} // namespace db

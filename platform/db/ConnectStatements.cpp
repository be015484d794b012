// What a connection's connect made of its session, and the end of a session
// that must not go back to the pool.
#include "db/Connection.h"

#include "db/DbError.h"
#include "db/Odbc.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace db {
namespace {

// The statement that comes first among the connect-time statements given to
// the PostgreSQL driver (see GiveDataSourceSettings).
constexpr const char* GivenClientEncoding = "SET client_encoding TO 'UTF8'";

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

void Connection::GiveDataSourceSettings(std::string& odbcText, bool postgres) {
    givenSettings_ = {};
    if (!postgres) {
        return;
    }
    if (!dataSource_.empty()) {
        const odbc::ConnSettingsValue value = odbc::DataSourceConnSettings(dataSource_);
        givenSettings_ = ReadConnectSettings(value.Value);
        if (value.Cut) {
            givenSettings_.Refusal =
                "is on a line longer than the 999 characters that the driver manager reads "
                "of a line, so the driver runs only the line's beginning: keep the line "
                "shorter (a role's own settings go in ALTER ROLE ... SET instead).";
        }
    }
    // In braces the driver takes the text as it stands, "}}" for a "}". The
    // text, decoded, has more than two words after the client encoding, so
    // the driver does not decode it again.
    odbcText += odbcText.ends_with(';') ? "ConnSettings={" : ";ConnSettings={";
    odbcText += GivenClientEncoding;
    if (givenSettings_.Refusal.empty() && !givenSettings_.Statements.empty()) {
        odbcText += ";";
        for (const char c : givenSettings_.Text) {
            odbcText += c == '}' ? "}}" : std::string(1, c);
        }
    }
    odbcText += "};";
}

void Connection::ReadDataSourceSettings() {
    connectSettings_ = givenSettings_;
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
    const std::string description =
        settings.Refusal.empty() ? ConnectRefusal(dataSource_, *info)
                                 : "The connection is refused: the ConnSettings of the data source \"" +
                                       dataSource_ + "\" " + settings.Refusal;
    std::vector<ProviderError> errors{{DbErrors::ProviderNotAccepted, description, 0, LayerSource, "08004"}};
    if (info) {
        errors.insert(errors.end(), info->begin(), info->end());
    }
    throw DbError(std::move(errors));
}

// The server ends a session that idles a moment in a transaction. The
// session's earlier statements may have left a statement timeout and JIT at
// any cost, which cancel every planned statement; SET statements get no
// plan, so they lift both first. The driver learns of the end at the next
// statement, which fails, and then reports the connection dead: only then is
// the session taken for ended, so that the driver manager does not hand it
// out again. A failure of any other kind (a cancel) is tried again. After a
// failed rollback the session stays in the transaction that holds its writes
// (no rollback is tried again): only the SET statements, a BEGIN and the
// reads go, which commit nothing.
void Connection::EndSession() noexcept {
    using namespace std::chrono_literals;
    if (!IsOpen() || DbmsName() != "PostgreSQL") {
        return;
    }
    try {
        if (InTransaction()) {
            RollbackTrans();
        }
    } catch (...) {
        // The settings below fail too then, and the session idles on.
    }
    Unplanned("SET statement_timeout = 0");
    Unplanned("SET jit = off");
    // Without its idle timeout the server ends nothing: no wait for it.
    if (!Unplanned("SET idle_in_transaction_session_timeout = 1")) {
        return;
    }
    // A BEGIN of its own, not the driver's autocommit switch, which commits
    // what the session holds when the driver counts it inside a transaction.
    if (!Unplanned("BEGIN")) {
        return;
    }
    for (int tries = 0; tries < 100 && !ConnectionDead(); ++tries) {
        std::this_thread::sleep_for(2ms);
        try {
            Query("SELECT 1");
        } catch (...) {
            // The session's end, seen from the driver, or a cancel.
        }
    }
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
    std::string key = dataSource_;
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
                    "The connection is refused: the statements that the data source \"" + dataSource_ +
                        "\" runs at each connect (its ConnSettings) leave its session inside a transaction, "
                        "in which nothing written would be committed.",
                    0, LayerSource, "08004"}});
}

bool Connection::Unplanned(const char* sql) noexcept {
    for (int tries = 0; tries < 3; ++tries) {
        try {
            ExecuteUnprepared(sql);
            return true;
        } catch (...) {
            // Tried again.
        }
    }
    return false;
}

} // namespace db

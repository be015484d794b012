#include "CSProcess.h"

#include "BooleanWords.h"
#include "ContextConnection.h"
#include "DirectiveFrame.h"
#include "ErrorInformation.h"
#include "Modifications.h"
#include "ObjectNames.h"
#include "Procedures.h"
#include "ReadOnlyReads.h"
#include "RecordsetRows.h"
#include "ReturnDocument.h"
#include "SqlText.h"
#include "XmlText.h"

#include <algorithm>

namespace JOVCS {
namespace {

// The failure of Delete and Retrieve: the error being handled, in their two
// out-parameters.
void ReportFailure(std::int32_t& ErrorNumber, std::string& ErrorDescription) {
    const ErrorInformation error = ErrorInformation::FromCurrentException();
    ErrorNumber = error.Number;
    ErrorDescription = ErrorText(error);
}

// The table of a Delete's query: one of the application's, as a directive's
// Table is.
db::ObjectName DeleteTable(db::Connection& connection, const db::ObjectName& named) {
    std::optional<db::ObjectName> table = ApplicationTable(connection, named);
    if (!table) {
        RaiseExecutorError(ExecutorErrors::RefusedName,
                           "The table " + connection.QuoteName(named) +
                               " of the query of a Delete is not a table that the data source lists as the "
                               "application's.");
    }
    return std::move(*table);
}

// A Delete's or a Retrieve's connection. The read runs in one transaction,
// read-only from its first statement on, and a failed statement fails it:
// no statement needs a savepoint, whose release would end the bound (see
// ReadOnlyReads).
void OpenReading(db::Connection& connection, const std::string& connectionString) {
    connection.Open(connectionString, {.StatementRollback = false});
}

} // namespace

std::shared_ptr<Recordset> CSProcess::ExecuteSP(std::string& MarshalledDirectives) {
    DirectiveFrame frame(ObjectContext_.get());
    std::shared_ptr<Recordset> rows;
    std::string reply;
    try {
        frame.Load(std::move(MarshalledDirectives));
        const ProcedureCall call = ReadProcedureCall(frame);
        db::Connection& main = frame.Begin(call.CON);
        rows = MakeRecordset(WithBooleanWords(ExecuteProcedure(frame.Root(), call, main)));
        // Everything that can fail happens before the commit: once the work
        // is committed, the call succeeds.
        reply = XmlText(frame.Document());
        frame.Commit();
    } catch (...) {
        const ErrorInformation error = ErrorInformation::FromCurrentException();
        frame.Abort();
        MarshalledDirectives = ErrorDocument(error);
        return nullptr;
    }
    frame.Finish();
    MarshalledDirectives = std::move(reply);
    return rows;
}

std::string CSProcess::ExecuteDirectives(std::string Directives) {
    // A reply names each modification of the directive and little else, so
    // it is shorter than the directive; the room is only touched as used,
    // and what is taken ahead is bounded.
    constexpr std::size_t MostAhead = std::size_t{64} << 20;
    ReplyText result(std::min(Directives.size(), MostAhead));
    DirectiveFrame frame(ObjectContext_.get());
    std::string reply;
    try {
        frame.Load(std::move(Directives));
        const std::string CON = frame.Required("CON");
        const std::string OP = frame.Required("OP");
        db::Connection& main = frame.Begin(CON, WorkOf(frame.Root(), OP));
        ExecuteModifications(frame.Root(), OP, main, result);
        frame.ReleaseDirective();
        reply = result.Finish();
        frame.Commit();
    } catch (...) {
        const ErrorInformation error = ErrorInformation::FromCurrentException();
        frame.Abort();
        SaveReturnDoc(result);
        return ErrorDocument(error);
    }
    frame.Finish();
    frame.VoteComplete();
    return reply;
}

bool CSProcess::Delete(std::string ConnectionString, std::string RetrieveQuerySQL, std::int32_t& ErrorNumber,
                       std::string& ErrorDescription) {
    try {
        // The row is found through its table, so the query must name one.
        const std::optional<DeleteQuery> query = DeleteQueryOf(RetrieveQuerySQL);
        if (!query) {
            RaiseExecutorError(
                ExecutorErrors::RefusedSql,
                "The query of a Delete was refused: it must read SELECT * FROM <table> a WHERE "
                "<condition>, and " +
                    std::string(OneStatementRule));
        }
        const std::unique_ptr<db::Connection> connection = CreateConnection(ObjectContext_.get());
        OpenReading(*connection, ConnectionString);
        const db::ObjectName table = DeleteTable(*connection, query->Table);
        const std::optional<db::RowLocator> found =
            ReadOnlyFindRow(*connection, ConnectionString, table, query->Alias, query->Condition);
        if (!found) {
            return false;
        }
        // A session that its hand-back ended (one whose data source's
        // connect-time statements do not run again, or whose hand-back
        // failed) is left for one that a connect makes: a refused connect
        // then tells why.
        if (connection->ConnectionDead()) {
            connection->Close();
            OpenReading(*connection, ConnectionString);
        }
        // Without a transaction the deletion commits as it runs.
        connection->DeleteRow(table, *found);
        return true;
    } catch (...) {
        ReportFailure(ErrorNumber, ErrorDescription);
        return false;
    }
}

std::shared_ptr<Recordset> CSProcess::Retrieve(std::string ConnectionString, std::string RetrieveQuerySQL,
                                               std::int32_t& ErrorNumber, std::string& ErrorDescription) {
    try {
        if (!IsReadingQuery(RetrieveQuerySQL)) {
            RaiseExecutorError(ExecutorErrors::RefusedSql,
                               "The query of a Retrieve was refused: " + std::string(ReadingQueryRule) +
                                   OneStatementRule);
        }
        const std::unique_ptr<db::Connection> connection = CreateConnection(ObjectContext_.get());
        OpenReading(*connection, ConnectionString);
        // The layer's recordsets are read whole and need no connection.
        return MakeRecordset(
            WithBooleanWords(ReadOnlyQuery(*connection, ConnectionString, RetrieveQuerySQL)));
    } catch (...) {
        ReportFailure(ErrorNumber, ErrorDescription);
        return nullptr;
    }
}

} // namespace JOVCS

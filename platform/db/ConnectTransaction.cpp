// The connect's own transaction around a data source's connect-time
// statements, and what the server's words say a statement did to it.
//
// Whatever a statement's text, the session tells what it did: each statement
// runs inside a savepoint of the connect's transaction that the next step
// releases, and that step follows a BEGIN, which inside the transaction does
// nothing (the server warns) and after its end begins another. A release
// fails where a statement ended the transaction (a COMMIT, ROLLBACK or
// PREPARE TRANSACTION, however hidden) or rolled it back to a savepoint set
// before it, and so does every statement after it, up to the connect's
// COMMIT, which then rolls back: none runs unbounded or past a role that an
// earlier one set. A savepoint of the text goes with the release, so no later
// statement rolls back to it, and the text can undo none of the connect's own
// steps without the next one failing.
#include "db/ConnectTransaction.h"

#include <charconv>
#include <string_view>

namespace db {
namespace {

// A cursor kept past the transaction whose query fails: a COMMIT would run
// it, so no statement commits the connect's transaction, and none prepares it
// (the server refuses to prepare a transaction that made such a cursor).
constexpr const char* HeldCursor = "h0";
constexpr const char* HeldQuery = "SELECT concat('h')::int";
constexpr std::string_view HeldFailure = "invalid input syntax for type integer: \"h\"";
constexpr std::string_view PrepareRefused =
    "cannot PREPARE a transaction that has created a cursor WITH HOLD";

// The bound's cursor: each MOVE sets the statement timeout, by its own name,
// to what is left of the bound since the transaction began (at least a
// millisecond: none would be no bound at all), and fails where the held
// cursor is not the one cursor kept past the transaction: a statement closed
// it, or kept one of its own, whose query a commit runs unbounded (no one
// statement does both). Its rows never end, so a statement that moves it to
// its end runs into the bound; the look at the cursors names a row ("n>0"), so
// that each row looks again. Planned as the transaction begins, before any
// statement could change what its names mean (a search_path), and the same at
// every connect, so that the pool lends its sessions. Short, since the pool
// keeps a string of 1,024 bytes at most (RequirePooledLength in
// ConnectPlan.cpp).
constexpr const char* BoundCursor = "hb";
constexpr std::string_view BoundFailure = "unrecognized configuration parameter \"\"";
constexpr std::string_view BoundGone = "cursor \"hb\" does not exist";

std::string BoundQuery(long seconds) {
    return "WITH RECURSIVE r(n)AS(SELECT 1 UNION ALL SELECT n+1 FROM r)SELECT "
           "set_config(CASE(SELECT sum(1)FROM(SELECT(pg_cursor()).is_holdable h)x WHERE h AND n>0)WHEN 1 "
           "THEN'statement_timeout'ELSE''END,date_part('epoch',greatest(now()+'" +
           std::to_string(seconds) + "s'-clock_timestamp(),'1ms'))||'s','t')FROM r";
}

// The savepoint around the statement at a place, counted from 1.
std::string Savepoint(std::size_t place) {
    return "h" + std::to_string(place);
}
constexpr std::string_view SavepointGone = "savepoint \"h";

// Begins the transaction, declares its cursors, bounds the first statement
// and sets its savepoint.
std::string Opens(long seconds) {
    return "BEGIN;DECLARE " + std::string(HeldCursor) + " CURSOR WITH HOLD FOR " + HeldQuery + ";DECLARE " +
           BoundCursor + " CURSOR FOR " + BoundQuery(seconds) + ";MOVE " + BoundCursor + ";SAVEPOINT " +
           Savepoint(1);
}

// After the statement at a place: releases its savepoint, bounds what comes
// next and runs there what the statement deferred to the commit (a deferred
// constraint's trigger), since the server stops a statement's timer before a
// commit runs what was deferred to it.
std::string After(std::size_t place) {
    return "BEGIN;RELEASE " + Savepoint(place) + ";MOVE " + BoundCursor + ";SET CONSTRAINTS ALL IMMEDIATE";
}

// The number that a server's words give after a text, up to a quote.
std::optional<std::size_t> NumberAfter(std::string_view words, std::string_view text) {
    const std::size_t at = words.find(text);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rest = words.substr(at + text.size());
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc() || end == rest.data() + rest.size() || *end != '"') {
        return std::nullopt;
    }
    return number;
}

// Where the words are those of a failure of one of the connect's own steps:
// the place, counted from 1, of the statement that they tell changed the
// transaction, 0 where they tell none.
std::optional<std::size_t> OwnFailure(std::string_view words) {
    if (const std::optional<std::size_t> place = NumberAfter(words, SavepointGone)) {
        return place;
    }
    const bool unplaced = words.find(HeldFailure) != std::string_view::npos ||
                          words.find(BoundFailure) != std::string_view::npos ||
                          words.find(BoundGone) != std::string_view::npos;
    return unplaced ? std::optional<std::size_t>(0) : std::nullopt;
}

} // namespace

std::string InConnectTransaction(const std::vector<std::string>& statements, long seconds) {
    std::string text = Opens(seconds);
    for (std::size_t place = 1; place <= statements.size(); ++place) {
        text += ";" + statements[place - 1] + ";" + After(place) + ";";
        text += place < statements.size() ? "SAVEPOINT " + Savepoint(place + 1) : "CLOSE ALL;COMMIT";
    }
    return text;
}

std::optional<ChangedTransaction> ReadChangedTransaction(const std::vector<std::string>& serverWords,
                                                         std::size_t statements) {
    std::optional<ChangedTransaction> changed;
    std::vector<std::string> theServers;
    for (const std::string& words : serverWords) {
        const std::optional<std::size_t> place = OwnFailure(words);
        if (!place) {
            theServers.push_back(words);
        }
        if (changed || (!place && words.find(PrepareRefused) == std::string::npos)) {
            continue;
        }
        changed = ChangedTransaction{};
        if (place && *place > 0 && *place <= statements) {
            changed->Statement = *place - 1;
        }
    }
    if (changed) {
        changed->ServerWords = std::move(theServers);
    }
    return changed;
}

} // namespace db

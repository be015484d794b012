#pragma once

// The connect's own transaction, inside which a data source's connect-time
// statements run within the connect's time bound, and the judgement, by the
// session after each statement, of whether one of them ended, rolled back or
// changed it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace db {

// The statements as the driver is given them, each inside the connect's own
// transaction and bounded by what is left of the seconds given (more than 0)
// since it began.
std::string InConnectTransaction(const std::vector<std::string>& statements, long seconds);

// A statement that ended, rolled back or changed the connect's transaction,
// as the server's words tell it.
struct ChangedTransaction {
    std::optional<std::size_t> Statement; // its place among the statements, where the words tell it
    std::vector<std::string> ServerWords; // the server's words but those of the connect's own steps
};

// Whether the server's words of the connect's failed statements tell that
// one of them ended, rolled back or changed the connect's transaction.
std::optional<ChangedTransaction> ReadChangedTransaction(const std::vector<std::string>& serverWords,
                                                         std::size_t statements);

} // namespace db

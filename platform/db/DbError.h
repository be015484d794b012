#pragma once

// The database layer's errors: their numbers, and DbError with the records the
// driver reported.

#include "ConnectionErrors.h"
#include "VbError.h"

#include <string>
#include <vector>

namespace db {

// Error numbers of the database layer.
namespace DbErrors {
// A driver's error that carries no number of its own (native error 0): the
// number an unspecified provider failure has (E_FAIL).
inline constexpr long ProviderFailure = -2147467259;
// A provider, driver or connection-string key that the layer does not accept.
inline constexpr long ProviderNotAccepted = 3706;
// A recordset column asked for by a name it does not have.
inline constexpr long ItemNotFound = 3265;
// An operation that needs an open connection on a closed one.
inline constexpr long ObjectClosed = 3704;
// An operation the connection is not in a state for (opening an open
// connection, committing without a transaction).
inline constexpr long InvalidState = 3705;
// Something the driver or the database cannot do.
inline constexpr long NotSupported = 3251;
// An argument the operation cannot take.
inline constexpr long InvalidArgument = 3001;
// A procedure parameter the layer cannot bind.
inline constexpr long InvalidParameter = 3708;
// A row to change that is no longer where it was found.
inline constexpr long NoCurrentRecord = 3021;
} // namespace DbErrors

inline constexpr const char* LayerSource = "Database Layer";

// A failure of the database layer. Errors the driver reported travel with it,
// in the order the driver gave them; the number, description and source are
// those of the first of them, or the layer's own when there are none.
class DbError : public VbError {
public:
    explicit DbError(std::vector<ProviderError> errors);
    DbError(long number, std::string description);
    // The layer's own error, with its SQLSTATE, before the driver's records.
    DbError(long number, std::string description, std::string sqlState,
            std::vector<ProviderError> driverErrors);

    const std::vector<ProviderError>& ProviderErrors() const { return providerErrors_; }

private:
    std::vector<ProviderError> providerErrors_;
};

} // namespace db

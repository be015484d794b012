// The database layer's error, made from the driver's records or from the
// layer's own number and text.
#include "db/DbError.h"

namespace db {
namespace {

// The record that heads the error: the driver's first, or the layer's own provider-failure text
// when the driver gave none.
ProviderError FirstOrEmpty(const std::vector<ProviderError>& errors) {
    return errors.empty() ? ProviderError{DbErrors::ProviderFailure, "The driver reported no error text."}
                          : errors.front();
}

std::vector<ProviderError> LayerFirst(long number, std::string description, std::string sqlState,
                                      std::vector<ProviderError> driverErrors) {
    // The layer's record goes in front, so the error takes its number and text while the driver's
    // records follow in their own order.
    driverErrors.insert(driverErrors.begin(),
                        ProviderError{number, std::move(description), 0, LayerSource, std::move(sqlState)});
    return driverErrors;
}

} // namespace

// The base is built before providerErrors_, so errors is read here before it is moved from.
DbError::DbError(std::vector<ProviderError> errors)
    : VbError(FirstOrEmpty(errors).Number, FirstOrEmpty(errors).Description, FirstOrEmpty(errors).Source),
      providerErrors_(std::move(errors)) {}

DbError::DbError(long number, std::string description)
    : VbError(number, std::move(description), LayerSource) {}

DbError::DbError(long number, std::string description, std::string sqlState,
                 std::vector<ProviderError> driverErrors)
    : DbError(LayerFirst(number, std::move(description), std::move(sqlState), std::move(driverErrors))) {}

} // namespace db

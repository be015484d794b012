#pragma once

#include <string>
#include <vector>

// One error that the data-source provider reported for its last failing operation.
struct ProviderError {
    long Number = 0;
    std::string Description;
    long NativeError = 0;
    std::string Source;
    std::string SQLState;
};

// The error list of the program's data-source connection, as the error report
// reads and clears it. The database layer implements it on its connection.
class ConnectionErrors {
public:
    virtual ~ConnectionErrors() = default;

    virtual std::vector<ProviderError> Errors() const = 0;
    virtual void ClearErrors() = 0;
};

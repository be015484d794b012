#pragma once

#include "HalvekBaseExport.h"

#include <stdexcept>
#include <string>

namespace halvekbase {

// An error raised the way the design raises one: a number, a description and
// the source that raised it. Callers that handle errors catch this type. Its
// type information lives in one shared library, so that an error raised by
// any of the libraries is caught by this type in the host.
class HALVEKBASE_EXPORT VbError : public std::runtime_error {
public:
    VbError(long number, std::string description, std::string source = {})
        : std::runtime_error(description), Number(number), Description(std::move(description)),
          Source(std::move(source)) {}
    ~VbError() override;

    long Number;
    std::string Description;
    std::string Source;
    // The platform's own error code (errno) of the call that failed, or 0.
    long LastDllError = 0;
};

// Error numbers that the keyed lists and the language runtime use.
namespace VbErrors {
inline constexpr long InvalidProcedureCall = 5;
inline constexpr long Overflow = 6;
inline constexpr long SubscriptOutOfRange = 9;
inline constexpr long TypeMismatch = 13;
inline constexpr long ObjectNotSet = 91;
inline constexpr long DuplicateKey = 457;
} // namespace VbErrors

} // namespace halvekbase

// Halvek's own code names these unqualified; a program of its own names them
// by their namespace.
#ifdef HALVEK_UNQUALIFIED_NAMES
using halvekbase::VbError;
namespace VbErrors = halvekbase::VbErrors;
#endif

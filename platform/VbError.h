// Guarded by name rather than by #pragma once: each installed library carries
// its own copy of this header, and a host may include more than one.
#ifndef HALVEK_VB_ERROR_H
#define HALVEK_VB_ERROR_H

#include <stdexcept>
#include <string>

// An error raised the way the design raises one: a number, a description and
// the source that raised it. Callers that handle errors catch this type.
class VbError : public std::runtime_error {
public:
    VbError(long number, std::string description, std::string source = {})
        : std::runtime_error(description), Number(number), Description(std::move(description)),
          Source(std::move(source)) {}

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

#endif

#pragma once

#include <cstdint>
#include <string>

namespace JOVCS {

inline constexpr const char* ExecutorSource = "JOVCS.CSProcess";

// Numbers of the executor's own errors, above the range that components keep
// for their own (vbObjectError + 512).
namespace ExecutorErrors {
inline constexpr std::int32_t Base = -2147221504 + 512;
inline constexpr std::int32_t NotXml = Base + 1;
inline constexpr std::int32_t NoRoot = Base + 2;
inline constexpr std::int32_t MissingAttribute = Base + 3;
inline constexpr std::int32_t InvalidDirective = Base + 4;
// Base + 5 is not used.
inline constexpr std::int32_t Unexpected = Base + 6;
// A table or procedure name that is not a name.
inline constexpr std::int32_t RefusedName = Base + 7;
// SQL text that is not one statement.
inline constexpr std::int32_t RefusedSql = Base + 8;
// A stored row whose identity reads back as Null.
inline constexpr std::int32_t NullIdentity = Base + 9;
} // namespace ExecutorErrors

// The six values that describe every failure of the executor.
struct ErrorInformation {
    std::int32_t Number = 0;
    std::string Description;
    std::string Source;
    std::string HelpFile;
    std::int32_t HelpContext = 0;
    std::int32_t LastDllError = 0;

    // The error being handled; call it only inside a catch block.
    static ErrorInformation FromCurrentException();
};

// Raises one of the executor's own errors.
[[noreturn]] void RaiseExecutorError(std::int32_t number, std::string description);

// The error document of the directive methods. Values go in exactly as they
// are, unescaped: callers show the text, they do not parse it.
std::string ErrorDocument(const ErrorInformation& error);

// The six-line error text of Delete and Retrieve.
std::string ErrorText(const ErrorInformation& error);

} // namespace JOVCS

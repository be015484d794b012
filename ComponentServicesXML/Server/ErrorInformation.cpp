/*
 * Turns whatever exception is being handled into the six-field ErrorInformation. It renders that
 * either as the directive methods' error document or as the line text of Delete and Retrieve.
 * RaiseExecutorError throws a VbError carrying the executor's source, so the executor's own errors
 * keep their number and description when read back.
 */
#include "ErrorInformation.h"

#include "VbError.h"

#include <exception>
#include <new>

namespace JOVCS {

ErrorInformation ErrorInformation::FromCurrentException() {
    try {
        // Rethrowing the current exception lets the catch clauses sort it by type; a rethrow with
        // no active exception calls std::terminate.
        throw;
    } catch (const VbError& error) {
        // A VbError keeps its own number, description and source.
        return {.Number = static_cast<std::int32_t>(error.Number),
                .Description = error.Description,
                .Source = error.Source};
    } catch (const std::bad_alloc&) {
        return {.Number = 7, .Description = "Out of memory", .Source = ExecutorSource};
    } catch (const std::exception& error) {
        // Other standard exceptions keep their what() text under the Unexpected number.
        return {.Number = ExecutorErrors::Unexpected, .Description = error.what(), .Source = ExecutorSource};
    } catch (...) {
        return {.Number = ExecutorErrors::Unexpected,
                .Description = "An unexpected error occurred.",
                .Source = ExecutorSource};
    }
}

void RaiseExecutorError(std::int32_t number, std::string description) {
    throw VbError(number, std::move(description), ExecutorSource);
}

std::string ErrorDocument(const ErrorInformation& error) {
    // For errors from FromCurrentException, HelpFile is always empty and HelpContext and
    // LastDllError are 0, so those elements read as empty, 0 and 0.
    return "<ERROR><Description>" + error.Description + "</Description><Number>" +
           std::to_string(error.Number) + "</Number><Source>" + error.Source + "</Source><HelpFile>" +
           error.HelpFile + "</HelpFile><HelpContext>" + std::to_string(error.HelpContext) +
           "</HelpContext><LastDllError>" + std::to_string(error.LastDllError) + "</LastDllError></ERROR>";
}

std::string ErrorText(const ErrorInformation& error) {
    // Lines are separated by CR LF, and the number comes last, unlike the document, where it
    // follows the description.
    return "Error Description: " + error.Description + "\r\nError Source: " + error.Source +
           "\r\nError Help File: " + error.HelpFile +
           "\r\nError HelpContext: " + std::to_string(error.HelpContext) +
           "\r\nError Last Dll Error: " + std::to_string(error.LastDllError) +
           "\r\nError Number: " + std::to_string(error.Number);
}

} // namespace JOVCS

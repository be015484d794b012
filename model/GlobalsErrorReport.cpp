/*
 * Builds the error report and shows it. ErrorInfo::Current turns the exception being handled into
 * the report's values. ErrorReportText joins an optional class and routine header, either the
 * caller's message or those values, and the connection's provider errors. ShowError takes and
 * clears the provider errors, lowers the splash window while the box is up, raises it again, and
 * resets the mouse pointer. Each step of ShowError is guarded, so a failing box, splash window or
 * pointer does not stop the report.
 */
#include "Globals.h"

#include "FileErrors.h"
#include "TextEncoding.h"
#include "VbError.h"

#include <exception>
#include <new>
#include <system_error>

namespace {

constexpr const char* kCrLf = "\r\n";

// Only severities 1, 2 and 4 have an icon. Any other value maps to None, which SeverityShowsBox
// treats as nothing to show.
MsgIcon IconForSeverity(int severity) {
    switch (severity) {
    case Severity::Error:
        return MsgIcon::Critical;
    case Severity::Warning:
        return MsgIcon::Exclamation;
    case Severity::Information:
        return MsgIcon::Information;
    default:
        return MsgIcon::None;
    }
}

bool SeverityShowsBox(int severity) {
    return IconForSeverity(severity) != MsgIcon::None;
}

// The number line alone ends with a period. Every line ends with CRLF, so a report without a
// Message ends with a line break.
std::string CurrentErrorLines(const ErrorInfo& error) {
    return "Last Error Number: " + std::to_string(error.Number) + "." + kCrLf +
           "Error Description: " + error.Description + kCrLf + "Error Source: " + error.Source + kCrLf +
           "Last DLL Error: " + std::to_string(error.LastDllError) + kCrLf +
           "Error Help File: " + error.HelpFile + kCrLf +
           "Error Help Context: " + std::to_string(error.HelpContext) + kCrLf;
}

// Three line breaks and a rule of 43 dashes set the provider block apart from the text above it.
// Each provider error then adds five lines.
std::string ProviderErrorLines(const std::vector<ProviderError>& errors) {
    std::string text =
        std::string(kCrLf) + kCrLf + kCrLf + "ADO Errors Follow:" + kCrLf + std::string(43, '-') + kCrLf;
    for (const ProviderError& error : errors) {
        text += "ADO Error #:" + std::to_string(error.Number) + kCrLf;
        text += "ADO Description: " + error.Description + kCrLf;
        text += "ADO Native Error #:" + std::to_string(error.NativeError) + kCrLf;
        text += "ADO Source: " + error.Source + kCrLf;
        text += "ADO SQL State: " + error.SQLState + kCrLf;
    }
    return text;
}

// The connection's errors, which are cleared once read; a connection that
// cannot be asked adds nothing.
std::vector<ProviderError> TakeProviderErrors(const ProgramContext& context) {
    if (context.DataSourceErrors == nullptr) {
        return {};
    }
    // The errors are read before the clear. If either call throws, the report gets an empty list,
    // so errors already read are dropped when ClearErrors fails.
    try {
        std::vector<ProviderError> errors = context.DataSourceErrors->Errors();
        context.DataSourceErrors->ClearErrors();
        return errors;
    } catch (...) {
        return {};
    }
}

void ShowReportBox(const ProgramContext& context, const std::string& text, int severity) {
    // This check comes before the unattended test, so a severity without an icon writes nothing to
    // standard error either.
    if (!SeverityShowsBox(severity)) {
        return;
    }
    if (context.Unattended) {
        context.WriteToErrorStream(text);
        return;
    }
    try {
        context.UI().MessageBox({.Text = text, .Icon = IconForSeverity(severity)});
    } catch (...) {
        // A box that cannot be shown shows nothing; the report still returns normally.
    }
}

void SetSplashTopMost(const ProgramContext& context, bool topMost) {
    // The form is tested, but the handle moved is context.SplashWindow.
    if (!context.Forms.frmSplash) {
        return;
    }
    try {
        Globals::SetWindowTopMost(context, topMost, context.SplashWindow);
    } catch (...) {
        // The splash window keeps its layer.
    }
}

// Text of the system's own (UTF-8, paths included) as model text.
std::string SystemText(const char* text) {
    return Utf8ToWin1252(text).Text;
}

// A failed system or file-system call, numbered as the language numbers it.
ErrorInfo FromSystemError(const std::system_error& error) {
    const std::error_code code = error.code();
    // Only the generic and system categories carry errno values here. Any other category gets 75
    // and a LastDllError of 0.
    const bool hasErrno =
        code.category() == std::generic_category() || code.category() == std::system_category();
    const long number = hasErrno ? FileErrors::NumberOf(code.value()) : FileErrors::PathFileAccessError;
    return {.Number = number,
            .Description = FileErrors::DescriptionOf(number) + ": " + SystemText(error.what()),
            .LastDllError = hasErrno ? code.value() : 0};
}

} // namespace

// Rethrowing lets the catch clauses sort the exception by type, and their order matters. VbError
// comes first, so it keeps its own number. bad_alloc and system_error must precede std::exception,
// which they derive from. Outside any catch block current_exception is null, which gives number 0.
ErrorInfo ErrorInfo::Current() {
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        return {};
    }
    try {
        std::rethrow_exception(current);
    } catch (const VbError& error) {
        return {.Number = error.Number,
                .Description = error.Description,
                .Source = error.Source,
                .LastDllError = error.LastDllError};
    } catch (const std::bad_alloc&) {
        return {.Number = FileErrors::OutOfMemory,
                .Description = FileErrors::DescriptionOf(FileErrors::OutOfMemory)};
    } catch (const std::system_error& error) {
        return FromSystemError(error);
    } catch (const std::exception& error) {
        return {.Number = FileErrors::InternalError,
                .Description =
                    FileErrors::DescriptionOf(FileErrors::InternalError) + ": " + SystemText(error.what())};
    } catch (...) {
        return {.Number = FileErrors::InternalError, .Description = "Unknown error"};
    }
}

namespace Globals {

std::string ErrorReportText(const std::string& ClassName, const std::string& RoutineName,
                            const std::string& Message, const ErrorInfo& error,
                            const std::vector<ProviderError>& providerErrors) {
    std::string text;
    // The header needs a ClassName; a RoutineName given alone is dropped.
    if (!ClassName.empty()) {
        text = "Class Name: " + ClassName + kCrLf + "Routine: " + RoutineName + kCrLf;
    }
    // A Message replaces the error lines rather than adding to them.
    text += Message.empty() ? CurrentErrorLines(error) : Message;
    if (!providerErrors.empty()) {
        text += ProviderErrorLines(providerErrors);
    }
    return text;
}

void ShowError(const ProgramContext& context, const std::string& ClassName, const std::string& RoutineName,
               int severity, const std::string& Message, const ErrorInfo& error) {
    // Provider errors are taken, and so cleared, even when the severity shows no box.
    const std::string text =
        ErrorReportText(ClassName, RoutineName, Message, error, TakeProviderErrors(context));
    // The splash window is lowered so the box is not hidden behind it, then raised again
    // afterwards.
    SetSplashTopMost(context, false);
    ShowReportBox(context, text, severity);
    SetSplashTopMost(context, true);
    try {
        context.UI().SetMousePointer(MousePointer::Default);
    } catch (...) {
        // Nothing more the report can do about the pointer.
    }
}

void SetWindowTopMost(const ProgramContext& context, bool TopMost, WindowHandle window) {
    context.UI().SetWindowTopMost(window, TopMost);
}

} // namespace Globals

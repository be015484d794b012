#pragma once

#include "ConnectionErrors.h"
#include "ProgramContext.h"
#include "SettingsStore.h"

#include <string>
#include <string_view>
#include <vector>

// The values of an error as the error report prints them.
struct ErrorInfo {
    long Number = 0;
    std::string Description;
    std::string Source;
    long LastDllError = 0;
    std::string HelpFile;
    long HelpContext = 0;

    // The error being handled: the exception of the enclosing catch block, or
    // no error (number 0) outside one.
    static ErrorInfo Current();
};

// Severities of the error report.
namespace Severity {
inline constexpr int Error = 1;
inline constexpr int Warning = 2;
inline constexpr int Information = 4;
} // namespace Severity

// The shared helpers of the main program.
namespace Globals {

// Type codes 1 to 11 of the generated language and their names.
std::string VBTypeName(long typeCode);
std::string ADOTypeDisplayName(int adoType);
long ADOTypeToVBType(int adoType);

std::string Pluralize(const std::string& name);
std::string Singularize(const std::string& name);

// Turns a typed name into a valid identifier, telling the user in a box when
// asked to and the name changed.
std::string MakeValidName(const ProgramContext& context, const std::string& name, bool ShowMessage);
// The same for a name taken from the data source (a table or column name):
// every word the generation run refuses gets the prefix, not only the words
// MakeValidName knows, so what the window makes from a table generates.
std::string MakeValidSourceName(const ProgramContext& context, const std::string& name, bool ShowMessage);
// The "Invalid Name Detected" box: name has become newName.
void ReportNameChanged(const ProgramContext& context, const std::string& name, const std::string& newName);

// Whether the line, leading blanks removed, begins with the prefix, leading
// blanks removed; case-sensitive.
bool LineStartsWith(std::string_view Line, std::string_view Prefix);

// Every backtick of a generated line becomes a double quote.
std::string RestoreQuotes(const std::string& text);
// A backtick of model text on a generated line is carried as this character,
// which RestoreQuotes leaves alone and the line list turns back into a
// backtick: only a template's own backticks become double quotes.
inline constexpr char KeptBacktick = '\x1E';
std::string KeepBackticks(std::string text);

// The text of the error report.
std::string ErrorReportText(const std::string& ClassName, const std::string& RoutineName,
                            const std::string& Message, const ErrorInfo& error,
                            const std::vector<ProviderError>& providerErrors);

// The one error report: composes the text, adds and clears the data-source
// connection's errors and shows it (severity 1, 2 or 4) unless the run is
// unattended, where the text goes to standard error instead. Never raises.
void ShowError(const ProgramContext& context, const std::string& ClassName, const std::string& RoutineName,
               int severity, const std::string& Message = {}, const ErrorInfo& error = ErrorInfo::Current());

void SetWindowTopMost(const ProgramContext& context, bool TopMost, WindowHandle window);

// The paths of the recent-file list in the order of their keys "1", "2", ...
std::vector<std::string> RecentFiles(const SettingsStore& settings);

// Puts a project file at the front of the recent-file list, keeping as many
// entries as the Options value RecentFileCount allows (10 when it is empty or
// no number), then has the main window rebuild its recent-file menu. Failures
// leave the list as it was; never raises.
void AddToRecentFiles(const ProgramContext& context, SettingsStore& settings, const std::string& FullPath);

} // namespace Globals

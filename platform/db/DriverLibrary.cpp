// Finds a driver's library as the driver manager finds it and checks the file
// before a connect: that it loads safely, whether it takes wide text, and its
// own name.
#include "db/DriverLibrary.h"

#include "db/DbError.h"
#include "db/ExportedSymbol.h"
#include "db/KeptAnswers.h"
#include "db/Odbc.h"

#include <cerrno>
#include <string>

#include <sys/stat.h>

namespace db {
namespace {

[[noreturn]] void RefuseLibrary(const OdbcDriver& driver, const std::string& library,
                                const std::string& why) {
    throw DbError(DbErrors::ProviderNotAccepted, "The ODBC driver \"" + driver.Name +
                                                     "\" cannot be used: its library \"" + library + "\" " +
                                                     why);
}

// Why no file is found for a registered library: a path that names something
// may name no regular file, or a loop of symbolic links.
std::string NotFound(const std::string& library) {
    struct stat status {};
    if (library.find('/') != std::string::npos) {
        if (stat(library.c_str(), &status) == 0) {
            return "is not a regular file.";
        }
        if (errno == ELOOP) {
            return "is a loop of symbolic links.";
        }
    }
    return "is found neither in the driver manager's driver folder nor where the system loads libraries "
           "from.";
}

// What the file says of the wide entry points; an answer about the file's
// symbols is kept, a fault of the file is read again at the next connect (its
// driver may be installed again meanwhile).
SymbolExport WideEntryPoints(const std::string& file) {
    // Never destroyed: a host may connect while the process exits.
    auto& answers = MadeUnderForkGate<KeptAnswers<SymbolExport>, struct WideEntryPointsSite>();
    return answers.Of(
        file, [](const std::string& path) { return ReadExport(path, "SQLExecDirectW"); },
        [](SymbolExport answer) {
            return answer == SymbolExport::Defined || answer == SymbolExport::NotDefined;
        });
}

// The library's own name, kept as the answer about its symbols is.
std::string OwnNameOf(const std::string& file) {
    // Never destroyed: a host may connect while the process exits.
    auto& answers = MadeUnderForkGate<KeptAnswers<std::string>, struct OwnNamesSite>();
    return answers.Of(file, ReadOwnName, [](const std::string&) { return true; });
}

} // namespace

DriverLibrary UsableDriverLibrary(const OdbcDriver& driver) {
    const std::string file = odbc::DriverLibraryFile(driver.Library);
    if (file.empty()) {
        RefuseLibrary(driver, driver.Library, NotFound(driver.Library));
    }
    switch (WideEntryPoints(file)) {
    case SymbolExport::CutShort:
        RefuseLibrary(driver, file, "is cut short: its loadable segments reach past the end of the file.");
    case SymbolExport::NoDynamicSegment:
        RefuseLibrary(driver, file, "has no dynamic segment, so the system cannot load it as a library.");
    case SymbolExport::ManyLoadableSegments:
        RefuseLibrary(driver, file,
                      "has more than " + std::to_string(MostLoadableSegments) +
                          " loadable segments, more than a library has.");
    case SymbolExport::UnendedDynamicSegment:
        RefuseLibrary(
            driver, file,
            "has a dynamic segment whose entries do not end within it, so the system's loader would "
            "read past it.");
    case SymbolExport::UnendedHashChain:
        RefuseLibrary(driver, file,
                      "has a hash table whose chains do not end within its symbols, so the system's loader "
                      "would not finish looking a name up in it.");
    case SymbolExport::LongHashChain:
        RefuseLibrary(
            driver, file,
            "has a hash table with longer chains than a library has, which the system's loader would "
            "take long to look a name up in.");
    case SymbolExport::Defined:
        return {file, false, OwnNameOf(file)};
    case SymbolExport::NotDefined:
        break;
    }
    return {file, true, OwnNameOf(file)};
}

} // namespace db

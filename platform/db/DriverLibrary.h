#pragma once

// The checks on a driver's library file before a connect.

#include "db/ConnectionString.h"

#include <string>

namespace db {

// The library file that the driver manager loads for a driver, and whether
// the driver takes its text through the narrow functions: a driver whose file
// does not define the wide entry points gets its text in UTF-8 through the
// narrow ones, since the driver manager's own conversion of wide text to and
// from such a driver keeps only the low byte of each character.
struct DriverLibrary {
    std::string File;
    bool Narrow = false;
    // The library's own name (see ReadOwnName): which driver it is, whatever
    // file name or link reaches it.
    std::string OwnName;
};

// The driver's library as the driver manager finds it (see
// odbc::DriverLibraryFile), read without loading it. Raises DbError naming the
// driver and its library where the driver manager could not load the file
// safely: found nowhere, not a regular file, a loop of symbolic links, cut
// short (loading it would end the process), without a dynamic segment, or
// with tables that the loader would walk past their end or without end (more
// loadable segments than a library has, a dynamic segment without its end, a
// hash chain that does not end within the symbols): see ReadExport.
DriverLibrary UsableDriverLibrary(const OdbcDriver& driver);

} // namespace db

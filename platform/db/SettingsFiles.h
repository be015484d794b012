#pragma once

// The driver manager's settings files (its driver lists, the system's and the
// user's odbc.ini), read as the driver manager reads them, and what they list.

#include "db/ConnectionString.h"

#include <optional>
#include <string>

namespace db::odbc {

// The drivers and the data sources the driver manager knows, as its settings
// files stand now. Callers on any thread may ask at once: the environment
// keeps the place of its listings, so the listings take turns.
OdbcSetup DriverManagerSetup();
// The drivers, and of the data sources only the one named (none for none),
// found by its section as the driver manager finds it at a connect, with
// every key of the section: the layer's own reading at a connect looks at no
// other data source, and it reads an edit of the files at once. (The driver,
// given the data source's name, reads its keys through the driver manager.)
OdbcSetup DriverManagerSetup(const std::optional<std::string>& dataSource);

// The home folder of the process's real user as the user database gives it;
// HOME only where the user has no entry there. The driver manager reads the
// entry, not HOME. Asked once for each real user: the user database may be a
// server away, and a process that drops its privileges after its first
// connect reads its new user's home.
std::string UserHome();

} // namespace db::odbc

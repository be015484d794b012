// The turn that the SQLite driver's connects and disconnects take in the
// process, and the count of the process's open connections.
#include "db/ConnectTurns.h"

#include "db/ForkLock.h"

namespace db {

std::atomic<int> OpenConnections{0};
std::atomic<int> MostOpenConnections{0};

// The SQLite driver keeps the connections of its environment, which the
// driver manager shares among all of the process's, in a list that it
// changes without a lock as each connection is made at a connect and freed at
// a disconnect; they wait on no server meanwhile. The other drivers lock what
// their connections share, and the driver manager its pool: a connect that
// takes no turn holds up no other while it waits on a server. A pooling
// process never gives a live SQLite session back to the driver manager, whose
// pool would free it inside any driver's connect, and has the pool free the
// ones it closed under this turn (see KeptSqlite.cpp). (The
// PostgreSQL driver would set the process's locale at a connect, freeing the
// name that another thread's connect reads: see WithDataSourceSettings in
// ConnectPlan.cpp.)
std::unique_lock<std::mutex> TakeTurn(bool sqlite) {
    // Never destroyed: a host may connect while the process exits. A child of
    // fork takes a turn of its own: the fork waits for the driver's calls.
    struct DriversList {};
    auto& connectionList = MadeUnderForkGate<ForkSafe<DriversList>, struct DriversListSite>();
    if (!sqlite) {
        return {};
    }
    return std::move(connectionList.Hold().Lock);
}

void CountOpen() {
    const int open = ++OpenConnections;
    for (int most = MostOpenConnections.load();
         most < open && !MostOpenConnections.compare_exchange_weak(most, open);) {
    }
}

} // namespace db

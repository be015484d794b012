#pragma once

// The turn that the SQLite driver's connects and disconnects take in the
// process, and the count of the process's open connections.

#include <atomic>
#include <mutex>

namespace db {

// The turn of a connect or a disconnect whose driver must not make or free
// a connection while another thread's does (see ConnectTurns.cpp).
std::unique_lock<std::mutex> TakeTurn(bool sqlite);

// The connections open in the process now, and the most that were open at
// once, each counted from before its connect to after its disconnect: as
// connects run side by side, each may take a session out of the driver
// manager's pool or make one, so that the pool never holds more sessions
// than that most.
extern std::atomic<int> OpenConnections;
extern std::atomic<int> MostOpenConnections;
void CountOpen();

} // namespace db

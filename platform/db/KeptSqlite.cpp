// Where a pooling process keeps its SQLite sessions. The driver manager's pool
// closes a session that idled past its time inside the next connect of any
// driver, and the SQLite driver then frees it from a list of connections that
// it changes without a lock (see TakeTurn): every connect would have to take
// SQLite's turn, and wait while another waits on a server that does not
// answer. So a pooling process never gives a live SQLite session back to the
// driver manager: the layer keeps a closed connection's session connected and
// lends it to the next connection of the same string and the same file as it
// stands at that open, as the pool would. A session is made only when none is
// kept for them.
//
// They are bounded as a pool's sessions are. At each SQLite connect and
// disconnect, a kept session is closed when it idled longer than its driver's
// CPTimeout (a minute where the driver's section has none), when its file was
// replaced, deleted, or given another mode or owner (found by a connect of its
// string, or by a look at the kept files once a second at most), and when
// more are kept than MostKept allows, the longest kept first.
//
// A session is closed by its driver's own disconnect under SQLite's turn: the
// database closes, its file and memory are let go, and a transaction still
// open rolls back, releasing the file's locks. The driver manager's handle
// then disconnects, which gives the pool a session that its driver reports
// dead, never lent again: the pool frees it at the next connect of its
// string, which finds it dead, or at the first connect after its CPTimeout,
// which finds it expired. A SQLite connect takes SQLite's turn; before a
// connect through another driver, the pool looks at the closed sessions due
// by then under SQLite's turn (FreeClosedSqliteSessionsFirst), so that the
// other driver's connect, which takes no turn, frees none.
#include "db/KeptSqlite.h"

#include "db/ConnectTurns.h"
#include "db/DbError.h"
#include "db/ForkLock.h"
#include "db/Odbc.h"

#include <algorithm>
#include <cerrno>
#include <list>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

using Clock = std::chrono::steady_clock;

// A session kept connected, lent to no connection now.
struct KeptSession {
    std::unique_ptr<odbc::Handle> Dbc;
    SqliteKeeping Keeping;
    Clock::time_point Since;
};

// A closed session in the driver manager's pool, by the seconds of the clock
// that the pool reads (time()): a look into the pool in second From or later
// may free it, one after second Until surely does.
struct ClosedInPool {
    std::time_t From;
    std::time_t Until;
};

// Never destroyed: a host may connect while the process exits.
struct KeptSessions {
    std::mutex Lock;
    std::list<KeptSession> Idle; // the longest kept first
    std::vector<ClosedInPool> Closed;
    Clock::time_point NextFileLook;
};

// Looks into the pool (LookIntoPool), under SQLite's turn only. Made at the
// first look, in the driver manager's environment, which reads the settings
// as they stand then.
struct PoolLooker {
    odbc::Handle Dbc{SQL_HANDLE_DBC, odbc::ProcessEnvironment().Get()};
};

// A child of fork shares the parent's sessions, their files and their
// transactions: it neither lends nor closes them, which would write into the
// parent's transactions, and lets them go as they stand.
void ForgetKeptInChild(KeptSessions& kept) noexcept {
    for (KeptSession& session : kept.Idle) {
        static_cast<void>(session.Dbc.release());
    }
    kept.Idle.clear();
}

KeptSessions& Kept() {
    return HeldAroundFork<KeptSessions, ForgetKeptInChild>();
}

// Made as the library loads: its making registers fork handlers (see the list
// in ForkLock.h).
[[maybe_unused]] const KeptSessions& KeptMadeAtLoad = Kept();

// The file as its sessions are kept under: its device, inode number, mode and
// owner as they stand, with the process's effective user and group. A session
// opened under one mark serves only opens under the same, which a new session
// would serve alike: a file put in its place (moved there, or made again
// after a delete) is another, and so is a file made read-only. A kept session
// holds its file open, so no other file takes its number meanwhile. None when
// the file cannot be read; empty for a database in memory.
std::optional<std::string> MarkOf(const std::string& file) {
    if (file.empty()) {
        return std::string();
    }
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino) + ':' +
           std::to_string(status.st_mode) + ':' + std::to_string(status.st_uid) + ':' +
           std::to_string(status.st_gid) + ':' + std::to_string(geteuid()) + ':' + std::to_string(getegid());
}

} // namespace

std::optional<SqliteKeeping> KeepingFor(const ConnectPlan& plan) {
    if (plan.Product != DatabaseProduct::SQLite || !odbc::ProcessPools() || !plan.Driver) {
        return std::nullopt;
    }
    const std::optional<std::string> mark = MarkOf(plan.SqliteFile);
    if (!mark) {
        throw DbError(DbErrors::ProviderFailure,
                      "The database file \"" + plan.SqliteFile +
                          "\" could not be read: " + std::generic_category().message(errno) + ".");
    }
    const std::optional<long> timeout = odbc::DriverPoolTimeout(plan.Driver->Name);
    return SqliteKeeping{.Text = plan.OdbcText,
                         .File = plan.SqliteFile,
                         .Mark = *mark,
                         .DriverFile = plan.Driver->File,
                         .IdleBound = std::chrono::seconds(std::max(0L, timeout.value_or(60))),
                         .PoolSeconds = timeout.value_or(0)};
}

namespace {

// At most a sixteenth of the process's limit of open files are kept, and 64:
// a session holds its file open, and a journal or a write-ahead log beside it
// while it writes.
std::size_t MostKept() {
    rlimit limit{};
    const rlim_t files = getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
    return static_cast<std::size_t>(std::clamp<rlim_t>(files / 16, 1, 64));
}

// The idle sessions that meet the test, taken out of the list; under its lock.
template <class Test> std::vector<KeptSession> TakeOut(std::list<KeptSession>& idle, Test test) {
    std::vector<KeptSession> taken;
    for (auto at = idle.begin(); at != idle.end();) {
        if (test(*at)) {
            taken.push_back(std::move(*at));
            at = idle.erase(at);
        } else {
            ++at;
        }
    }
    return taken;
}

// Has the driver manager's pool look at its sessions under SQLite's turn,
// which frees the closed ones whose time has passed.
void LookIntoPool() {
    KeptSessions& kept = Kept();
    const std::unique_lock looking = TakeTurn(true);
    const std::time_t looked = std::time(nullptr);
    odbc::LookIntoPool(MadeUnderForkGate<PoolLooker, struct PoolLookerSite>().Dbc);
    const std::lock_guard held(kept.Lock);
    std::erase_if(kept.Closed, [&](const ClosedInPool& closed) { return closed.Until < looked; });
}

// Closes a session in its driver under SQLite's turn, and gives the driver
// manager's handle back to the pool, dead.
void End(KeptSession session) {
    KeptSessions& kept = Kept();
    {
        const std::unique_lock ending = TakeTurn(true);
        if (!odbc::CloseInDriver(*session.Dbc, session.Keeping.DriverFile)) {
            // The driver would not close it (a transaction that it counts
            // open, a statement unfinished): lent to no one and never given
            // back, it stays as it is until the process ends.
            static_cast<void>(session.Dbc.release());
            return;
        }
        const std::time_t before = std::time(nullptr);
        odbc::Disconnect(*session.Dbc);
        const std::time_t after = std::time(nullptr);
        const std::lock_guard held(kept.Lock);
        kept.Closed.push_back(
            {before + session.Keeping.PoolSeconds + 1, after + session.Keeping.PoolSeconds});
    }
    odbc::KeepDisconnected(std::move(session.Dbc));
}

// The kept sessions whose files changed since they were opened, looked at
// once a second at most, taken out of the list.
std::vector<KeptSession> TakeOutChangedFiles() {
    KeptSessions& kept = Kept();
    std::vector<std::pair<const odbc::Handle*, SqliteKeeping>> looked;
    {
        const std::lock_guard held(kept.Lock);
        const Clock::time_point now = Clock::now();
        if (now < kept.NextFileLook) {
            return {};
        }
        kept.NextFileLook = now + std::chrono::seconds(1);
        for (const KeptSession& session : kept.Idle) {
            looked.emplace_back(session.Dbc.get(), session.Keeping);
        }
    }
    std::vector<const odbc::Handle*> changed;
    for (const auto& [dbc, keeping] : looked) {
        if (MarkOf(keeping.File) != keeping.Mark) {
            changed.push_back(dbc);
        }
    }
    const std::lock_guard held(kept.Lock);
    return TakeOut(kept.Idle, [&](const KeptSession& session) {
        return std::ranges::find(changed, session.Dbc.get()) != changed.end();
    });
}

// Closes the kept sessions that idled past their bound, those whose files
// changed, and the longest kept beyond MostKept; then has the pool free the
// closed sessions whose time has passed.
void Sweep() {
    KeptSessions& kept = Kept();
    std::vector<KeptSession> ending = TakeOutChangedFiles();
    {
        const std::lock_guard held(kept.Lock);
        const Clock::time_point now = Clock::now();
        std::ranges::move(TakeOut(kept.Idle,
                                  [&](const KeptSession& session) {
                                      return now - session.Since > session.Keeping.IdleBound;
                                  }),
                          std::back_inserter(ending));
        for (const std::size_t most = MostKept(); kept.Idle.size() > most; kept.Idle.pop_front()) {
            ending.push_back(std::move(kept.Idle.front()));
        }
    }
    for (KeptSession& session : ending) {
        End(std::move(session));
    }
    bool due = false;
    {
        const std::lock_guard held(kept.Lock);
        const std::time_t now = std::time(nullptr);
        due =
            std::ranges::any_of(kept.Closed, [&](const ClosedInPool& closed) { return closed.From <= now; });
    }
    if (due) {
        LookIntoPool();
    }
}

// Whether the statement ran on the session.
bool Ran(const odbc::Handle& dbc, const std::string& source, bool narrow, const char* sql) noexcept {
    try {
        odbc::Statement statement(dbc, source, narrow);
        statement.ExecuteDirect(sql);
        return true;
    } catch (...) {
        return false;
    }
}

// SQLite begins a transaction only outside another; the probe's own ends at once.
bool OutsideTransaction(const odbc::Handle& dbc, const std::string& source, bool narrow) noexcept {
    return Ran(dbc, source, narrow, "BEGIN") && Ran(dbc, source, narrow, "ROLLBACK");
}

// Whether the session may be lent: outside a transaction, or once rolled back
// out of one that the connection's own SQL began.
bool Lendable(const odbc::Handle& dbc, const std::string& source, bool narrow) noexcept {
    return OutsideTransaction(dbc, source, narrow) ||
           (Ran(dbc, source, narrow, "ROLLBACK") && OutsideTransaction(dbc, source, narrow));
}

} // namespace

void FreeClosedSqliteSessionsFirst() {
    using namespace std::chrono_literals;
    if (!odbc::ProcessPools()) {
        return;
    }
    // A connect looks into the pool as it begins: a closed session that the
    // look may free within this margin is freed first, once the pool's clock,
    // which lags a tick behind, is surely past its time.
    constexpr auto Margin = 200ms;
    constexpr auto Tick = 20ms;
    KeptSessions& kept = Kept();
    for (;;) {
        const auto now = std::chrono::system_clock::now();
        std::optional<std::time_t> until;
        {
            const std::lock_guard held(kept.Lock);
            for (const ClosedInPool& closed : kept.Closed) {
                if (std::chrono::system_clock::from_time_t(closed.From) <= now + Margin) {
                    until = std::max(until.value_or(closed.Until), closed.Until);
                }
            }
        }
        if (!until) {
            return;
        }
        std::this_thread::sleep_until(std::chrono::system_clock::from_time_t(*until + 1) + Tick);
        LookIntoPool();
    }
}

void ClosedSqliteSessionsFreedBefore(std::time_t second) {
    if (!odbc::ProcessPools()) {
        return;
    }
    KeptSessions& kept = Kept();
    const std::lock_guard held(kept.Lock);
    std::erase_if(kept.Closed, [&](const ClosedInPool& closed) { return closed.Until < second; });
}

std::unique_ptr<odbc::Handle> TakeKept(SqliteKeeping& keeping) {
    Sweep();
    KeptSessions& kept = Kept();
    std::vector<KeptSession> ending;
    std::unique_ptr<odbc::Handle> dbc;
    {
        const std::lock_guard held(kept.Lock);
        // A session of the same string under another mark: its file changed,
        // or the process's rights did.
        ending = TakeOut(kept.Idle, [&](const KeptSession& session) {
            return session.Keeping.Text == keeping.Text && session.Keeping.Mark != keeping.Mark;
        });
        const auto found = std::ranges::find_if(kept.Idle, [&](const KeptSession& session) {
            return session.Keeping.Text == keeping.Text && session.Keeping.Mark == keeping.Mark;
        });
        if (found != kept.Idle.end()) {
            dbc = std::move(found->Dbc);
            keeping = std::move(found->Keeping);
            kept.Idle.erase(found);
        }
    }
    for (KeptSession& session : ending) {
        End(std::move(session));
    }
    return dbc;
}

void Keep(std::unique_ptr<odbc::Handle> dbc, SqliteKeeping keeping, const std::string& source,
          bool narrow) noexcept {
    KeptSession session{std::move(dbc), std::move(keeping), Clock::now()};
    if (!Lendable(*session.Dbc, source, narrow)) {
        End(std::move(session));
        return;
    }
    {
        KeptSessions& kept = Kept();
        const std::lock_guard held(kept.Lock);
        kept.Idle.push_back(std::move(session));
    }
    Sweep();
}

} // namespace db

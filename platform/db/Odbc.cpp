// The ODBC calls under the database layer: handles and their diagnostics, the
// process's one environment, its pooling and its listings of drivers and data
// sources, the sessions handed back to the pool, kept and parked handles,
// drivers' library files, and statements.
#include "db/Odbc.h"

#include "db/ForkLock.h"
#include "db/KeptAnswers.h"
#include "db/Utf16.h"

#include "SameName.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <dlfcn.h>
#include <link.h>
#include <odbcinst.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::odbc {
namespace {

// Text without NUL and without bytes above 0x7F.
bool IsAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte != 0 && byte < 0x80;
    });
}

bool IsBinarySqlType(SQLSMALLINT type) {
    return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
}

// "[unixODBC][Driver Manager]Can't open lib" gives "unixODBC Driver Manager".
std::string SourceOf(const std::string& message, const std::string& defaultSource) {
    std::string source;
    std::size_t at = 0;
    while (at < message.size() && message[at] == '[') {
        const std::size_t close = message.find(']', at);
        if (close == std::string::npos) {
            break;
        }
        if (!source.empty()) {
            source += ' ';
        }
        source.append(message, at + 1, close - at - 1);
        at = close + 1;
    }
    return source.empty() ? defaultSource : source;
}

std::u16string WideBuffer(std::size_t characters) {
    return std::u16string(characters, u'\0');
}

std::string TrimAtNul(const std::u16string& text) {
    return ToUtf8(std::u16string_view(text.c_str()));
}

// A bound buffer's text; a driver that gives no length leaves it NUL-ended.
std::string FromWide(const std::u16string& buffer, SQLLEN lengthInBytes) {
    if (lengthInBytes < 0) {
        return TrimAtNul(buffer);
    }
    const std::size_t characters = std::min<std::size_t>(lengthInBytes / sizeof(SQLWCHAR), buffer.size());
    return ToUtf8(std::u16string_view(buffer).substr(0, characters));
}

} // namespace

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
    if (!SQL_SUCCEEDED(AwayFromFork([&] { return SQLAllocHandle(type, parent, &handle_); }))) {
        throw DbError(DbErrors::ProviderFailure, "The ODBC driver manager could not allocate a handle.");
    }
    if (type == SQL_HANDLE_ENV) {
        SQLSetEnvAttr(handle_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
}

Handle::~Handle() {
    AwayFromFork([&] { return SQLFreeHandle(type_, handle_); });
}

namespace {

// One diagnostic record's state, native code and message; false when the
// handle has no such record.
bool ReadDiagnostic(const Handle& handle, SQLSMALLINT record, bool narrow, std::string& state,
                    SQLINTEGER& native, std::string& message) {
    SQLSMALLINT length = 0;
    if (narrow) {
        std::string stateBuffer(6, '\0');
        std::string messageBuffer(SQL_MAX_MESSAGE_LENGTH, '\0');
        const SQLRETURN rc = handle.Calls([&] {
            return SQLGetDiagRec(handle.Type(), handle.Get(), record, NarrowPointer(stateBuffer), &native,
                                 NarrowPointer(messageBuffer), static_cast<SQLSMALLINT>(messageBuffer.size()),
                                 &length);
        });
        state = stateBuffer.c_str();
        message = messageBuffer.c_str();
        return SQL_SUCCEEDED(rc);
    }
    std::u16string stateBuffer = WideBuffer(6);
    std::u16string messageBuffer = WideBuffer(SQL_MAX_MESSAGE_LENGTH);
    const SQLRETURN rc = handle.Calls([&] {
        return SQLGetDiagRecW(handle.Type(), handle.Get(), record, WidePointer(stateBuffer), &native,
                              WidePointer(messageBuffer), static_cast<SQLSMALLINT>(messageBuffer.size()),
                              &length);
    });
    state = TrimAtNul(stateBuffer);
    message = TrimAtNul(messageBuffer);
    return SQL_SUCCEEDED(rc);
}

} // namespace

std::vector<ProviderError> Diagnostics(const Handle& handle, const std::string& defaultSource, bool narrow) {
    std::vector<ProviderError> errors;
    for (SQLSMALLINT record = 1;; ++record) {
        ProviderError error;
        SQLINTEGER native = 0;
        if (!ReadDiagnostic(handle, record, narrow, error.SQLState, native, error.Description)) {
            break;
        }
        // Number: the driver's native error code; a driver that gives none
        // (0, as the driver manager does) gets the unspecified-failure number.
        error.NativeError = native;
        error.Number = native != 0 ? native : DbErrors::ProviderFailure;
        error.Source = SourceOf(error.Description, defaultSource);
        errors.push_back(std::move(error));
    }
    return errors;
}

void Check(SQLRETURN rc, const Handle& handle, const std::string& defaultSource, bool narrow) {
    if (!SQL_SUCCEEDED(rc)) {
        throw DbError(Diagnostics(handle, defaultSource, narrow));
    }
}

SQLWCHAR* WidePointer(std::u16string& text) {
    return reinterpret_cast<SQLWCHAR*>(text.data());
}

namespace {

// The value of one key in a driver's attributes, "key=value" pairs each ended
// by a NUL.
std::string AttributeValue(const std::u16string& attributes, std::string_view key) {
    std::size_t at = 0;
    while (at < attributes.size() && attributes[at] != u'\0') {
        const std::size_t end = std::min(attributes.find(u'\0', at), attributes.size());
        const std::string pair = ToUtf8(std::u16string_view(attributes).substr(at, end - at));
        if (pair.size() > key.size() && pair.compare(0, key.size(), key) == 0 && pair[key.size()] == '=') {
            return pair.substr(key.size() + 1);
        }
        at = end + 1;
    }
    return {};
}

// The library of a registered driver as the driver manager of a 64-bit
// process picks it: its Driver64 key, else its Driver key.
std::string DriverLibrary(const std::u16string& attributes) {
    std::string library = AttributeValue(attributes, "Driver64");
    return library.empty() ? AttributeValue(attributes, "Driver") : library;
}

} // namespace

std::vector<OdbcDriver> RegisteredDrivers(const Handle& environment) {
    std::vector<OdbcDriver> drivers;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        std::u16string name = WideBuffer(512);
        std::u16string attributes = WideBuffer(4096);
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT attributesLength = 0;
        const SQLRETURN rc = AwayFromFork([&] {
            return SQLDriversW(environment.Get(), direction, WidePointer(name),
                               static_cast<SQLSMALLINT>(name.size()), &nameLength, WidePointer(attributes),
                               static_cast<SQLSMALLINT>(attributes.size()), &attributesLength);
        });
        if (!SQL_SUCCEEDED(rc)) {
            return drivers;
        }
        drivers.push_back({TrimAtNul(name), DriverLibrary(attributes)});
        direction = SQL_FETCH_NEXT;
    }
}

std::vector<OdbcDataSource> ListedDataSources(const Handle& environment) {
    std::vector<OdbcDataSource> sources;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        std::u16string name = WideBuffer(SQL_MAX_DSN_LENGTH + 1);
        std::u16string driver = WideBuffer(1024);
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT driverLength = 0;
        const SQLRETURN rc = AwayFromFork([&] {
            return SQLDataSourcesW(environment.Get(), direction, WidePointer(name),
                                   static_cast<SQLSMALLINT>(name.size()), &nameLength, WidePointer(driver),
                                   static_cast<SQLSMALLINT>(driver.size()), &driverLength);
        });
        if (!SQL_SUCCEEDED(rc)) {
            return sources;
        }
        sources.push_back({TrimAtNul(name), TrimAtNul(driver), ""});
        direction = SQL_FETCH_NEXT;
    }
}

namespace {

// The [ODBC] section's Pooling as the driver manager reads and judges it,
// through its installer library: the system's list and the user's own.
bool PoolingSetting() {
    char value[64] = {};
    AwayFromFork([&] {
        return SQLGetPrivateProfileString("ODBC", "Pooling", "0", value, sizeof value, "ODBCINST.INI");
    });
    const auto upper = [&](std::size_t i) { return std::toupper(static_cast<unsigned char>(value[i])); };
    return value[0] == '1' || upper(0) == 'Y' || (upper(0) == 'O' && upper(1) == 'N');
}

// The parts of a text between separators, in order, empty ones left out:
// the folders of a list such as LD_LIBRARY_PATH.
std::vector<std::string> Parts(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(separator, at), text.size());
        if (end > at) {
            parts.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return parts;
}

// The pooling setting is read just before the environment is made, as the
// driver manager reads it then. Never destroyed: connections may end while
// the process exits.
struct Process {
    bool Pools = PoolingSetting();
    Handle Environment{SQL_HANDLE_ENV, SQL_NULL_HANDLE};
    pid_t MadeIn = getpid();
};

const Process& TheProcess() {
    return MadeUnderForkGate<const Process, struct TheProcessSite>();
}

// The connection handles not in use. Made once and never destroyed, so that
// a connection that ends while the process exits still has somewhere to give
// its handle back.
struct FreeHandles {
    std::mutex Lock;
    std::vector<std::unique_ptr<Handle>> Free;
    std::vector<std::unique_ptr<Handle>> Parked;
    // Made anew in a child of fork, where the parent's thread that waited on
    // it is not.
    std::unique_ptr<std::condition_variable> ParkedNow = std::make_unique<std::condition_variable>();
    bool Trying = false; // a thread of this process tries the parked handles
};

void ForgetParkedInChild(FreeHandles& handles) noexcept;

FreeHandles& HandlesToLend() {
    return HeldAroundFork<FreeHandles, ForgetParkedInChild>();
}

[[maybe_unused]] const FreeHandles& HandlesMadeAtLoad = HandlesToLend();

} // namespace

const Handle& ProcessEnvironment() {
    return TheProcess().Environment;
}

bool ProcessPools() {
    return TheProcess().Pools;
}

// The driver manager lends a pooled session only to a connect of the very
// same text, so a process's own text keeps every session its parent pooled,
// whose socket the child shares, from its connects.
std::string ProcessMark() {
    const Process& process = TheProcess();
    const pid_t now = getpid();
    return process.Pools && now != process.MadeIn ? ";HalvekProcess=" + std::to_string(now) : std::string();
}

std::unique_ptr<Handle> DisconnectedHandle() {
    FreeHandles& handles = HandlesToLend();
    {
        const std::lock_guard held(handles.Lock);
        if (!handles.Free.empty()) {
            std::unique_ptr<Handle> handle = std::move(handles.Free.back());
            handles.Free.pop_back();
            return handle;
        }
    }
    return std::make_unique<Handle>(SQL_HANDLE_DBC, ProcessEnvironment().Get());
}

void KeepDisconnected(std::unique_ptr<Handle> handle) {
    FreeHandles& handles = HandlesToLend();
    const std::lock_guard held(handles.Lock);
    handles.Free.push_back(std::move(handle));
}

bool Dead(const Handle& handle) {
    SQLUINTEGER dead = SQL_CD_FALSE;
    return SQL_SUCCEEDED(handle.Calls([&] {
               return SQLGetConnectAttrW(handle.Get(), SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER,
                                         nullptr);
           })) &&
           dead == SQL_CD_TRUE;
}

namespace {

// A pooled session as its connect made it, which a connect of the very same
// text and encoding takes out of the pool again.
struct PooledConnect {
    std::string Text;
    bool Narrow = false;
    std::string Driver;
};

// A session handed back to the pool, idle there until a connect takes it or
// it idles past its driver's CPTimeout. Counted: a connect that made a
// session of its own found none of its text that was handed back before it
// began, each gone (the pool found it dead).
struct IdleSession {
    PooledConnect Connect;
    std::time_t HandedBack;
    std::uint64_t Count;
};

// What this process's connects lent out of the driver manager's pool and
// handed back to it, by the driver's handle of each session, which the
// driver manager tells and keeps with the session while it is pooled. Never
// destroyed: connections may end while the process exits.
struct PoolBook {
    std::mutex Lock;
    std::map<SQLHDBC, PooledConnect> Lent;
    std::map<SQLHDBC, IdleSession> Idle;
    std::uint64_t Count = 0;
};

void ClaimParentsIdleSessions(PoolBook& book) noexcept;

PoolBook& ThePoolBook() {
    return HeldAroundFork<PoolBook, ClaimParentsIdleSessions>();
}

namespace {
[[maybe_unused]] const PoolBook& PoolBookMadeAtLoad = ThePoolBook();
} // namespace

// Whether the idle session may still be lent by the pool, which closes one
// idle past its time at the next connect: at second HandedBack or later the
// pool gave it its time, so one not past HandedBack plus the time surely is.
bool StillPooled(const IdleSession& idle, std::time_t now, std::map<std::string, long>& timeouts) {
    auto [known, added] = timeouts.try_emplace(idle.Connect.Driver, 0);
    if (added) {
        known->second = DriverPoolTimeout(idle.Connect.Driver).value_or(0);
    }
    return idle.HandedBack + known->second >= now;
}

// Connects a handle of its own with the session's text, which takes an idle
// session of that text out of the pool: whether it took one that the parent
// handed back, rather than making a session (the parent's was gone). A taken
// session stays with the handle, never handed back nor closed.
bool Claimed(const PoolBook& book, const PooledConnect& connect) {
    auto claim = std::make_unique<Handle>(SQL_HANDLE_DBC, ProcessEnvironment().Get());
    SQLSetConnectAttrW(claim->Get(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN{5}), 0);
    if (!SQL_SUCCEEDED(DriverConnect(*claim, connect.Text, connect.Narrow))) {
        return false;
    }
    if (!book.Idle.contains(DriverHandle(*claim))) {
        AwayFromFork([&] { return SQLDisconnect(claim->Get()); });
        return false;
    }
    static_cast<void>(claim.release());
    return true;
}

// A child of fork shares the sessions idle in the pool with its parent, whose
// socket it copied: its own connect, which closes every pooled session idle
// past its time, would send the driver's goodbye on one that the parent lends
// again meanwhile. So the child takes each out of the pool first, before any
// of its threads connects, and keeps it, neither used nor closed; its own
// sessions it pools as the parent does. The parent's records go.
void ClaimParentsIdleSessions(PoolBook& book) noexcept {
    try {
        const std::time_t now = std::time(nullptr);
        std::map<std::string, long> timeouts;
        std::map<std::pair<std::string, bool>, std::pair<PooledConnect, int>> texts;
        for (const auto& [driver, idle] : book.Idle) {
            if (StillPooled(idle, now, timeouts)) {
                auto& [connect, count] = texts[{idle.Connect.Text, idle.Connect.Narrow}];
                connect = idle.Connect;
                ++count;
            }
        }
        for (const auto& [text, claims] : texts) {
            const auto& [connect, count] = claims;
            for (int taken = 0; taken < count; ++taken) {
                if (!Claimed(book, connect)) {
                    break;
                }
            }
        }
    } catch (...) {
        // A handle the driver manager would not make: no more are taken.
    }
    book.Idle.clear();
    book.Lent.clear();
}

} // namespace

SQLHDBC DriverHandle(const Handle& connection) {
    SQLHDBC driver = SQL_NULL_HDBC;
    return SQL_SUCCEEDED(SQLGetInfo(connection.Get(), SQL_DRIVER_HDBC, &driver, sizeof driver, nullptr))
               ? driver
               : SQL_NULL_HDBC;
}

std::uint64_t PoolCount() {
    if (!ProcessPools()) {
        return 0;
    }
    PoolBook& book = ThePoolBook();
    const std::lock_guard held(book.Lock);
    return book.Count;
}

void LentFromPool(const Handle& connection, std::string text, bool narrow, std::string driver,
                  std::uint64_t since) {
    if (!ProcessPools()) {
        return;
    }
    const SQLHDBC session = DriverHandle(connection);
    PoolBook& book = ThePoolBook();
    const std::lock_guard held(book.Lock);
    if (book.Idle.erase(session) == 0) {
        std::erase_if(book.Idle, [&](const auto& idle) {
            return idle.second.Count <= since && idle.second.Connect.Text == text &&
                   idle.second.Connect.Narrow == narrow;
        });
    }
    book.Lent[session] = {std::move(text), narrow, std::move(driver)};
}

namespace {

// A lent session handed back, idle in the pool from second since on; a dead
// one the pool lends no more.
void HandedBack(SQLHDBC session, bool dead, std::time_t since) {
    PoolBook& book = ThePoolBook();
    const std::lock_guard held(book.Lock);
    const auto lent = book.Lent.find(session);
    if (lent == book.Lent.end()) {
        return;
    }
    if (!dead) {
        book.Idle[session] = {std::move(lent->second), since, ++book.Count};
    }
    book.Lent.erase(lent);
}

} // namespace

bool Disconnect(const Handle& handle) {
    const SQLHDBC session = ProcessPools() ? DriverHandle(handle) : SQL_NULL_HDBC;
    const bool dead = session != SQL_NULL_HDBC && Dead(handle);
    const std::time_t since = std::time(nullptr);
    if (SQL_SUCCEEDED(AwayFromFork([&] { return SQLDisconnect(handle.Get()); }))) {
        if (session != SQL_NULL_HDBC) {
            HandedBack(session, dead, since);
        }
        return true;
    }
    const std::vector<ProviderError> errors = Diagnostics(handle, "ODBC", false);
    return std::ranges::any_of(errors, [](const ProviderError& error) { return error.SQLState == "08003"; });
}

bool RollBackByStatement(const Handle& connection) {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(
            AwayFromFork([&] { return SQLAllocHandle(SQL_HANDLE_STMT, connection.Get(), &statement); }))) {
        return false;
    }
    std::string rollback = "ROLLBACK";
    const bool done = SQL_SUCCEEDED(
        connection.Calls([&] { return SQLExecDirect(statement, NarrowPointer(rollback), SQL_NTS); }));
    AwayFromFork([&] { return SQLFreeHandle(SQL_HANDLE_STMT, statement); });
    return done;
}

bool CloseInDriver(const Handle& connection, const std::string& driverFile) {
    return connection.Calls([&] {
        const SQLHDBC driver = DriverHandle(connection);
        if (driver == SQL_NULL_HDBC) {
            return false;
        }
        void* const library = dlopen(driverFile.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (library == nullptr) {
            return false;
        }
        using DriverDisconnect = SQLRETURN (*)(SQLHDBC);
        const auto disconnect = reinterpret_cast<DriverDisconnect>(dlsym(library, "SQLDisconnect"));
        const bool closed = disconnect != nullptr && SQL_SUCCEEDED(disconnect(driver));
        dlclose(library);
        return closed;
    });
}

std::optional<long> DriverPoolTimeout(const std::string& driver) {
    char value[64] = {};
    AwayFromFork([&] {
        return SQLGetPrivateProfileString(driver.c_str(), "CPTimeout", "", value, sizeof value,
                                          "ODBCINST.INI");
    });
    if (value[0] == '\0') {
        return std::nullopt;
    }
    return std::atol(value);
}

void LookIntoPool(const Handle& spare) {
    DriverConnect(spare, "PoolLook=1;", true);
}

SQLRETURN DriverConnect(const Handle& dbc, std::string text, bool narrow) {
    std::u16string wide = narrow ? std::u16string() : ToUtf16(text);
    return AwayFromFork([&] {
        return narrow ? SQLDriverConnect(dbc.Get(), nullptr, NarrowPointer(text),
                                         static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                                         SQL_DRIVER_NOPROMPT)
                      : SQLDriverConnectW(dbc.Get(), nullptr, WidePointer(wide),
                                          static_cast<SQLSMALLINT>(wide.size()), nullptr, 0, nullptr,
                                          SQL_DRIVER_NOPROMPT);
    });
}

namespace {

// A parked handle's try: whether its session is gone, or rolled back and
// committing each statement again, and the handle then disconnected.
bool Ended(const Handle& handle) {
    const bool rolledBack = RollBackByStatement(handle);
    if (Dead(handle)) {
        return Disconnect(handle);
    }
    return rolledBack &&
           SQL_SUCCEEDED(SQLSetConnectAttr(handle.Get(), SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0)) &&
           Disconnect(handle);
}

// Tries the parked handles, every second while any is parked, one at a time
// outside the lock: a try may wait on its server. A handle stays in the list
// while it is tried, so that a child of fork lets go of every one.
[[noreturn]] void TryParked(FreeHandles& handles) {
    using namespace std::chrono_literals;
    for (;;) {
        std::unique_lock held(handles.Lock);
        handles.ParkedNow->wait(held, [&] { return !handles.Parked.empty(); });
        std::vector<Handle*> parked;
        std::ranges::transform(handles.Parked, std::back_inserter(parked), &std::unique_ptr<Handle>::get);
        for (Handle* const handle : parked) {
            held.unlock();
            const bool ended = Ended(*handle);
            held.lock();
            if (ended) {
                std::erase_if(handles.Parked,
                              [&](const std::unique_ptr<Handle>& each) { return each.get() == handle; });
            }
        }
        held.unlock();
        std::this_thread::sleep_for(1s);
    }
}

// The library that holds this code, when it is not the program itself, is
// never unloaded once the thread that tries parked handles runs: a host that
// unloads it (dlclose) would leave the thread running in unmapped memory. A
// child of fork inherits the mark.
void KeepThisLibraryLoaded() {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&TryParked), &info, reinterpret_cast<void**>(&map),
                RTLD_DL_LINKMAP) != 0 &&
        map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0') {
        dlopen(map->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

// Starts the thread, which lives as long as the process, as the handles do;
// under the handles' lock.
void StartTrying(FreeHandles& handles) {
    std::thread(TryParked, std::ref(handles)).detach();
    handles.Trying = true;
}

// A child of fork shares the parked handles' sessions with the parent, whose
// own thread goes on trying them: the child sends nothing on them, neither a
// rollback nor a driver's goodbye, and lets them go as they stand. The
// parent's condition goes too: its waiter is not here.
void ForgetParkedInChild(FreeHandles& handles) noexcept {
    static_cast<void>(handles.ParkedNow.release());
    handles.ParkedNow = std::make_unique<std::condition_variable>();
    for (std::unique_ptr<Handle>& parked : handles.Parked) {
        static_cast<void>(parked.release());
    }
    handles.Parked.clear();
    handles.Trying = false;
}

} // namespace

void ParkConnected(std::unique_ptr<Handle> handle) {
    FreeHandles& handles = HandlesToLend();
    const std::lock_guard held(handles.Lock);
    handles.Parked.push_back(std::move(handle));
    if (!handles.Trying) {
        KeepThisLibraryLoaded();
        StartTrying(handles);
    }
    handles.ParkedNow->notify_one();
}

SQLCHAR* NarrowPointer(std::string& text) {
    return reinterpret_cast<SQLCHAR*>(text.data());
}

namespace {

bool IsFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Where the system's loader finds a bare file name; empty when it does not.
// Asking the loader loads the library, the one the driver manager loads last
// for that name; it stays loaded, as KeepIfLoaded says.
std::string LoaderPath(const std::string& name) {
    void* const loaded = AwayFromFork([&] { return dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL); });
    if (loaded == nullptr) {
        return {};
    }
    link_map* map = nullptr;
    const bool named = dlinfo(loaded, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr;
    return named ? map->l_name : std::string();
}

std::string FindDriverLibraryFile(const std::string& library) {
    if (library.empty() || library.find('/') != std::string::npos) {
        return IsFile(library) ? library : std::string();
    }
    std::vector<std::string> folders{HALVEK_ODBC_DRIVER_FOLDER};
    for (const char* variable : {"LTDL_LIBRARY_PATH", "LD_LIBRARY_PATH"}) {
        const char* const value = std::getenv(variable);
        const std::vector<std::string> more = Parts(value == nullptr ? "" : value, ':');
        folders.insert(folders.end(), more.begin(), more.end());
    }
    for (const std::string& folder : folders) {
        if (const std::string path = folder + "/" + library; IsFile(path)) {
            return path;
        }
    }
    return LoaderPath(library);
}

} // namespace

// A library not found now is looked for again at the next connect: its
// driver may be installed meanwhile.
std::string DriverLibraryFile(const std::string& library) {
    // Never destroyed: a host may connect while the process exits.
    auto& files = MadeUnderForkGate<KeptAnswers<std::string>, struct LibraryFilesSite>();
    return files.Of(library, FindDriverLibraryFile, [](const std::string& file) { return !file.empty(); });
}

// The first handle to a file stays open: the driver library stays loaded for
// the process once the driver manager has loaded it. Unloading it would also
// unload the libraries it brought, and lose what they keep for the process
// (the PostgreSQL driver's Kerberos keys, for one), and load them all again
// at the next connect. The loader's calls pass the fork gate, as the driver
// manager's own loads do: the thread sanitizer keeps a lock of its own around
// each, which a fork does not take.
bool KeepIfLoaded(const std::string& file) {
    // Never destroyed: a host may connect while the process exits.
    auto& kept = MadeUnderForkGate<ForkSafe<std::set<std::string>>, struct KeptLibrariesSite>();
    void* const loaded = AwayFromFork([&] { return dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD); });
    if (loaded == nullptr) {
        return false;
    }
    if (!kept.Hold().Value.insert(file).second) {
        AwayFromFork([&] { return dlclose(loaded); });
    }
    return true;
}

Statement::Statement(const Handle& connection, std::string source, bool narrow)
    : handle_(SQL_HANDLE_STMT, connection.Get()), source_(std::move(source)), narrow_(narrow) {
    handle_.PassForkGate(connection.PassesForkGate());
}

void Statement::SetTimeout(long seconds) {
    handle_.Calls([&] {
        Check(SQLSetStmtAttr(handle_.Get(), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds), 0),
              handle_, source_, narrow_);
    });
}

void Statement::Prepare(std::string_view sql) {
    handle_.Calls([&] {
        if (narrow_) {
            std::string text(sql);
            Check(SQLPrepare(handle_.Get(), NarrowPointer(text), static_cast<SQLINTEGER>(text.size())),
                  handle_, source_, narrow_);
            return;
        }
        std::u16string text = ToUtf16(sql);
        Check(SQLPrepareW(handle_.Get(), WidePointer(text), static_cast<SQLINTEGER>(text.size())), handle_,
              source_, narrow_);
    });
}

Statement::Bound& Statement::Slot(std::size_t position) {
    while (bound_.size() <= position) {
        bound_.emplace_back();
    }
    return bound_[position];
}

void Statement::BindSlot(std::size_t position, SQLSMALLINT direction, SQLSMALLINT cType, SQLSMALLINT sqlType,
                         SQLULEN columnSize, SQLSMALLINT decimalDigits, SQLPOINTER buffer,
                         SQLLEN bufferLength) {
    handle_.Calls([&] {
        Check(SQLBindParameter(handle_.Get(), static_cast<SQLUSMALLINT>(position + 1), direction, cType,
                               sqlType, columnSize, decimalDigits, buffer, bufferLength,
                               &bound_[position].Indicator),
              handle_, source_, narrow_);
    });
}

void Statement::BindInput(std::size_t position, const DbValue& value) {
    if (value && IsAscii(*value)) {
        Bound& bound = Slot(position);
        bound.Binary = false;
        bound.Indicator = static_cast<SQLLEN>(value->size());
        BindSlot(position, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_WVARCHAR, std::max<std::size_t>(value->size(), 1),
                 0, const_cast<char*>(value->data()), static_cast<SQLLEN>(value->size()));
        return;
    }
    Bound& bound = Slot(position);
    bound.Binary = false;
    AssignUtf16(bound.Text, value.value_or(""));
    const std::size_t length = bound.Text.size();
    bound.Text.push_back(u'\0');
    bound.Indicator = value ? static_cast<SQLLEN>(length * sizeof(SQLWCHAR)) : SQL_NULL_DATA;
    BindSlot(position, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, std::max<std::size_t>(length, 1), 0,
             bound.Text.data(), static_cast<SQLLEN>(bound.Text.size() * sizeof(SQLWCHAR)));
}

void Statement::Bind(const DbValue& value, SQLSMALLINT direction, SQLSMALLINT sqlType, SQLULEN columnSize,
                     SQLSMALLINT decimalDigits, std::size_t capacity) {
    const std::size_t position = bound_.size();
    Bound& bound = Slot(position);
    bound.Binary = IsBinarySqlType(sqlType);
    SQLPOINTER buffer = nullptr;
    SQLLEN bufferLength = 0;
    if (bound.Binary) {
        bound.Bytes = value.value_or("");
        bound.Bytes.resize(std::max(bound.Bytes.size(), capacity));
        bound.Indicator = value ? static_cast<SQLLEN>(value->size()) : SQL_NULL_DATA;
        buffer = bound.Bytes.data();
        bufferLength = static_cast<SQLLEN>(bound.Bytes.size());
    } else {
        bound.Text = ToUtf16(value.value_or(""));
        const std::size_t length = bound.Text.size();
        bound.Text.resize(std::max(length, capacity) + 1, u'\0');
        bound.Indicator = value ? static_cast<SQLLEN>(length * sizeof(SQLWCHAR)) : SQL_NULL_DATA;
        buffer = bound.Text.data();
        bufferLength = static_cast<SQLLEN>(bound.Text.size() * sizeof(SQLWCHAR));
    }
    BindSlot(position, direction, bound.Binary ? SQL_C_BINARY : SQL_C_WCHAR, sqlType, columnSize,
             decimalDigits, buffer, bufferLength);
}

void Statement::Execute() {
    handle_.Calls([&] {
        const SQLRETURN rc = SQLExecute(handle_.Get());
        if (rc != SQL_NO_DATA) {
            Check(rc, handle_, source_, narrow_);
        }
    });
}

void Statement::ExecuteDirect(std::string_view sql) {
    handle_.Calls([&] {
        std::string narrow(narrow_ ? sql : std::string_view());
        std::u16string text = narrow_ ? std::u16string() : ToUtf16(sql);
        const SQLRETURN rc =
            narrow_
                ? SQLExecDirect(handle_.Get(), NarrowPointer(narrow), static_cast<SQLINTEGER>(narrow.size()))
                : SQLExecDirectW(handle_.Get(), WidePointer(text), static_cast<SQLINTEGER>(text.size()));
        if (rc != SQL_NO_DATA) {
            Check(rc, handle_, source_, narrow_);
        }
    });
}

void Statement::PrimaryKeys(const std::string& schema, const std::string& table) {
    handle_.Calls([&] {
        if (narrow_) {
            std::string schemaText = schema;
            std::string tableText = table;
            Check(SQLPrimaryKeys(handle_.Get(), nullptr, 0,
                                 schema.empty() ? nullptr : NarrowPointer(schemaText),
                                 static_cast<SQLSMALLINT>(schemaText.size()), NarrowPointer(tableText),
                                 static_cast<SQLSMALLINT>(tableText.size())),
                  handle_, source_, narrow_);
            return;
        }
        std::u16string schemaText = ToUtf16(schema);
        std::u16string tableText = ToUtf16(table);
        Check(SQLPrimaryKeysW(handle_.Get(), nullptr, 0, schema.empty() ? nullptr : WidePointer(schemaText),
                              static_cast<SQLSMALLINT>(schemaText.size()), WidePointer(tableText),
                              static_cast<SQLSMALLINT>(tableText.size())),
              handle_, source_, narrow_);
    });
}

long long Statement::RowCount() {
    return handle_.Calls([&] {
        SQLLEN count = 0;
        Check(SQLRowCount(handle_.Get(), &count), handle_, source_, narrow_);
        return count;
    });
}

std::vector<Column> Statement::DescribeColumns(SQLSMALLINT count) {
    std::vector<Column> columns;
    for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
        std::u16string name = WideBuffer(512);
        std::string narrowName(1024, '\0');
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        // Nullability is not asked for: a driver may read the catalogue to
        // answer it, and only the empty read of a table needs it (FactsOf).
        Check(narrow_ ? SQLDescribeCol(handle_.Get(), i, NarrowPointer(narrowName),
                                       static_cast<SQLSMALLINT>(narrowName.size()), &nameLength, &type, &size,
                                       &digits, nullptr)
                      : SQLDescribeColW(handle_.Get(), i, WidePointer(name),
                                        static_cast<SQLSMALLINT>(name.size()), &nameLength, &type, &size,
                                        &digits, nullptr),
              handle_, source_, narrow_);
        columns.push_back(Column{.Name = narrow_ ? std::string(narrowName.c_str()) : TrimAtNul(name),
                                 .SqlType = type,
                                 .Size = size,
                                 .DecimalDigits = digits});
    }
    return columns;
}

SQLSMALLINT Statement::ColumnType(SQLUSMALLINT column) {
    SQLLEN type = 0;
    Check(SQLColAttributeW(handle_.Get(), column, SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type), handle_,
          source_, narrow_);
    return static_cast<SQLSMALLINT>(type);
}

// Reads a value in pieces: long texts arrive over several calls. The first
// piece is small, as most values are; the rest come in large ones.
DbValue Statement::ReadValue(SQLUSMALLINT column, bool binary) {
    constexpr std::size_t FirstPiece = 256;
    constexpr std::size_t LaterPiece = 4096;
    std::string bytes;
    std::u16string text;
    std::u16string wide;
    std::string raw;
    for (std::size_t piece = FirstPiece;; piece = LaterPiece) {
        if (binary) {
            raw.resize(piece);
        } else {
            wide.resize(piece + 1);
        }
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            binary ? SQLGetData(handle_.Get(), column, SQL_C_BINARY, raw.data(),
                                static_cast<SQLLEN>(raw.size()), &indicator)
                   : SQLGetData(handle_.Get(), column, SQL_C_WCHAR, WidePointer(wide),
                                static_cast<SQLLEN>(wide.size() * sizeof(SQLWCHAR)), &indicator);
        if (rc == SQL_NO_DATA) {
            break;
        }
        Check(rc, handle_, source_, narrow_);
        if (indicator == SQL_NULL_DATA) {
            return std::nullopt;
        }
        const bool more = rc == SQL_SUCCESS_WITH_INFO &&
                          (indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) >
                                                            (binary ? raw.size() : piece * sizeof(SQLWCHAR)));
        if (binary) {
            bytes.append(raw, 0, more ? raw.size() : static_cast<std::size_t>(indicator));
        } else {
            text += more ? std::u16string_view(wide).substr(0, piece)
                         : std::u16string_view(wide).substr(0, static_cast<std::size_t>(indicator) /
                                                                   sizeof(SQLWCHAR));
        }
        if (!more) {
            break;
        }
    }
    return binary ? bytes : ToUtf8(text);
}

std::string Statement::ColumnText(SQLUSMALLINT column, SQLUSMALLINT field) {
    std::u16string text(256, u'\0');
    SQLSMALLINT length = 0;
    Invoke([&](SQLHSTMT handle) {
        return SQLColAttributeW(handle, column, field, WidePointer(text),
                                static_cast<SQLSMALLINT>(text.size() * sizeof(SQLWCHAR)), &length, nullptr);
    });
    return ToUtf8(std::u16string_view(text.c_str()));
}

Recordset Statement::ReadResult(std::size_t maxRows) {
    Recordset rows = ReadRows(maxRows);
    CloseCursor();
    return rows;
}

Recordset Statement::ReadLastResult() {
    Recordset last;
    do {
        if (Recordset rows = ReadRows(SIZE_MAX); rows.IsOpen()) {
            last = std::move(rows);
        }
    } while (NextResult());
    CloseCursor();
    return last;
}

Recordset Statement::ReadFirstResult() {
    Recordset first = ReadRows(SIZE_MAX);
    NextResult();
    return first;
}

bool Statement::NextResult() {
    return handle_.Calls([&] {
        const SQLRETURN rc = SQLMoreResults(handle_.Get());
        if (rc == SQL_NO_DATA) {
            return false;
        }
        Check(rc, handle_, source_, narrow_);
        return true;
    });
}

Recordset Statement::ReadRows(std::size_t maxRows) {
    return handle_.Calls([&] {
        SQLSMALLINT count = 0;
        Check(SQLNumResultCols(handle_.Get(), &count), handle_, source_, narrow_);
        if (count <= 0) {
            return Recordset();
        }
        std::vector<Column> columns = DescribeColumns(count);
        std::vector<std::vector<DbValue>> rows;
        while (rows.size() < maxRows) {
            const SQLRETURN rc = SQLFetch(handle_.Get());
            if (rc == SQL_NO_DATA) {
                break;
            }
            Check(rc, handle_, source_, narrow_);
            std::vector<DbValue>& row = rows.emplace_back();
            for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
                row.push_back(ReadValue(i, IsBinarySqlType(columns[i - 1].SqlType)));
            }
        }
        return Recordset(std::move(columns), std::move(rows));
    });
}

std::vector<DbValue> Statement::ReadFirstColumn() {
    return handle_.Calls([&] {
        SQLSMALLINT count = 0;
        Check(SQLNumResultCols(handle_.Get(), &count), handle_, source_, narrow_);
        std::vector<DbValue> values;
        if (count <= 0) {
            return values;
        }
        const bool binary = IsBinarySqlType(ColumnType(1));
        for (SQLRETURN rc = SQLFetch(handle_.Get()); rc != SQL_NO_DATA; rc = SQLFetch(handle_.Get())) {
            Check(rc, handle_, source_, narrow_);
            values.push_back(ReadValue(1, binary));
        }
        CloseCursor();
        return values;
    });
}

void Statement::CloseCursor() {
    handle_.Calls([&] { SQLFreeStmt(handle_.Get(), SQL_CLOSE); });
}

DbValue Statement::BoundValue(std::size_t index, const std::string& name) const {
    const Bound& bound = bound_.at(index);
    if (bound.Indicator == SQL_NULL_DATA) {
        return std::nullopt;
    }
    const std::size_t room = bound.Binary ? bound.Bytes.size() : (bound.Text.size() - 1) * sizeof(SQLWCHAR);
    if (bound.Indicator == SQL_NO_TOTAL || static_cast<std::size_t>(bound.Indicator) > room) {
        throw DbError(DbErrors::NotSupported, "The value of the parameter " + name +
                                                  " is longer than the driver can hand back whole.");
    }
    if (bound.Binary) {
        return bound.Bytes.substr(0, std::min<std::size_t>(bound.Indicator, bound.Bytes.size()));
    }
    return FromWide(bound.Text, bound.Indicator);
}

} // namespace db::odbc

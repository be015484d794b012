// A second program that opens the database layer's connections in a process of
// its own, so that a test can run them under a driver list that turns the
// driver manager's pooling on, which then holds for the whole process. SQLite
// files are named by path and opened through the file provider. Each mode
// prints its lines on standard output:
//
//   pooled_sessions hung <SQLite file> <PostgreSQL string>
//       a read of the SQLite file, then a connect bounded to 3 seconds to a
//       loopback port of the program's own that takes connections and never
//       answers, and, once that connect waits there, 4 threads of 3 reads on
//       the PostgreSQL string; prints "healthy <reads done before the hung
//       connect ended> of 12" and "hung timed out" where it timed out within
//       its bound of 3 seconds and told the seconds it waited, or why not and
//       the hung read's line otherwise
//   pooled_sessions churn <PostgreSQL string> <SQLite file>...
//       for 3 seconds, 4 threads call the SQLite files in turn (a row added in
//       a transaction, then a count) and 4 threads read the PostgreSQL string;
//       prints "failed <calls that failed>" and "calls <calls made>"
//   pooled_sessions kept <SQLite file> <PostgreSQL string>
//       3 connections open at once each mark their session with a temporary
//       table and close, then 6 connections one after another look for the
//       mark; prints each look's "marked <0|1>", then "open <how often the
//       process has the file open>"; then, after a pause of a second, past the
//       pool's idle time (CPTimeout=0), a read of the PostgreSQL string, whose
//       connect closes what idled in the pool, and "open <how often>" again
//   pooled_sessions replaced <SQLite file>
//       the file given a table V of one row, which a connection reads; another
//       file moved into its place, read; the file deleted, read; an empty file
//       made in its place, whose tables are counted: each read's line
//   pooled_sessions transaction <SQLite file> begin|refused <extension library>
//       a connection marks its session with a temporary table and adds a row
//       to a new table V inside a transaction that it leaves open at its
//       close: one that its own SQL began (begin), or one of BeginTrans whose
//       ROLLBACK the extension's authorizer refuses (refused); then the next
//       connections count V's rows, look for the mark, and write a row, waiting
//       half a second at most for the file's lock: the count's line, "marked
//       <0|1>", and "written" or "error <what failed>"
//   pooled_sessions first <PostgreSQL string>
//       a table V of three rows; then, each as the first statement of a
//       transaction of its own, rolled back: an UPDATE of every row, a count
//       of the rows, the same read unprepared, and an UPDATE with a parameter:
//       "updated <rows>", "read <count>", "unprepared <count>", "bound <rows>"
//   pooled_sessions strings <SQLite file>
//       a connection of the file's string marks its session; then one of
//       another string of the same file (its busy timeout) and one of the
//       first string look for the mark: each look's "marked <0|1>"
//   pooled_sessions idle <SQLite file>
//       a connection marks its session and closes; the next connection looks
//       for the mark at once, and the one after it once past the driver's
//       CPTimeout of 1 second: each look's "marked <0|1>", then "open <how
//       often the process has the file open>"
//   pooled_sessions replaced <SQLite file> <count>
//       the file read, then replaced by another moved into its place, that
//       many times, and read once more: "deleted <how many files the process
//       holds open that are deleted>"; then another file read and deleted,
//       and after a second the first read again: "deleted <how many>"
//   pooled_sessions many <folder> <files> <strings> <PostgreSQL string>
//       that many new files in the folder each read once, then the first of
//       them read through that many strings (busy timeouts), then a read of
//       the PostgreSQL string: "failed <reads that failed>", "open <the most
//       SQLite files the process held open at once>", and the PostgreSQL
//       read's line
//   pooled_sessions minute <SQLite file>
//       connections of two strings of the file (two busy timeouts) mark their
//       sessions and close; the first string's next connection looks for its
//       mark 45 seconds later, the second's 61 seconds later: each look's
//       "marked <0|1>"
//   pooled_sessions turn <SQLite file> <PostgreSQL string>
//       under a driver list whose CPTimeout is 1 second: a connection of the
//       file closes, and its session, once idle past that second, is closed
//       by a SQLite connect; once its time in the pool has come, the program
//       holds SQLite's turn as a SQLite connect does, reads the PostgreSQL
//       string on another thread, and after 3 seconds prints "waited for
//       SQLite's turn" or "answered while SQLite's turn was held"; then lets
//       the turn go and prints the read's line
//   pooled_sessions rights <SQLite file> none|owner|group|user|process-group
//       a connection marks its session and closes; then the file is given
//       nobody's user as its owner or nobody's group, or the process takes
//       nobody's user or group as its effective one (none: nothing changes),
//       and the next connection looks for the mark: "marked <0|1>"
//   pooled_sessions fork <SQLite file>
//       a connection marks its session and closes; a child of fork looks for
//       the mark, then the parent once the child ended: "child marked <0|1>",
//       "parent marked <0|1>"
//
// A read's line is "ok <first value of the first row>", or "error <what
// failed>".
#include "LoopbackListener.h"
#include "TestDatabases.h"
#include "TimedWait.h"
#include "db/ConnectTurns.h"
#include "db/Connection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string FileString(const std::string& file) {
    return "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";";
}

std::string Read(const std::string& connectionString, const std::string& query) {
    try {
        db::Connection connection;
        connection.Open(connectionString);
        const db::Recordset rows = connection.Query(query);
        return "ok " + (rows.RecordCount() > 0 ? rows.Row(0).at(0).value_or("") : "");
    } catch (const std::exception& error) {
        return "error " + std::string(error.what());
    }
}

void Execute(const std::string& connectionString, const std::string& sql) {
    db::Connection connection;
    connection.Open(connectionString);
    connection.Execute(sql);
}

// Runs work(thread) on that many threads at once and waits for them all.
template <class Work> void OnThreads(int threads, Work work) {
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i) {
        running.emplace_back([&work, i] { work(i); });
    }
    for (std::thread& thread : running) {
        thread.join();
    }
}

void Hung(const std::string& file, const std::string& postgres) {
    Read(FileString(file), "SELECT 1");
    const LoopbackListener silent;
    std::atomic<bool> ended{false};
    std::string hung;
    TimedWait wait;
    std::thread connecting([&] {
        wait = TimeWait([&] {
            hung = Read(TestDatabases::WithConnectionKey(postgres, "Port", std::to_string(silent.Port())) +
                            "Connect Timeout=3;",
                        "SELECT 1");
        });
        ended = true;
    });
    std::atomic<int> before{0};
    // The connect reached the port, which takes it and never answers.
    const int reached = silent.Accept(10000);
    if (reached >= 0) {
        OnThreads(4, [&](int) {
            for (int call = 0; call < 3; ++call) {
                const bool answered = Read(postgres, "SELECT 1") == "ok 1";
                before += answered && !ended ? 1 : 0;
            }
        });
    }
    connecting.join();
    if (reached >= 0) {
        close(reached);
    }
    std::cout << "healthy " << before << " of 12\n";
    // Within the login's bound, told as the seconds waited.
    const int seconds = TestDatabases::TimedOutSeconds(
        hung, TestDatabases::ConnectionKey(postgres, "Server") + ":" + std::to_string(silent.Port()));
    const std::string missed = MissedPromise(wait, 3) + NotTheSecondsWaited(seconds, 3, wait);
    std::cout << "hung " << (missed.empty() ? std::string("timed out") : missed + ": " + hung) << '\n';
}

void Churn(const std::string& postgres, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        Execute(FileString(file), "CREATE TABLE V (t TEXT)");
    }
    const Clock::time_point end = Clock::now() + std::chrono::seconds(3);
    std::atomic<int> calls{0};
    std::atomic<int> failed{0};
    OnThreads(8, [&](int thread) {
        for (std::size_t call = 0; Clock::now() < end; ++call) {
            ++calls;
            if (thread % 2 == 0) {
                failed += Read(postgres, "SELECT 1") == "ok 1" ? 0 : 1;
                continue;
            }
            const std::string connectionString = FileString(files[(call + thread) % files.size()]);
            try {
                db::Connection connection;
                connection.Open(connectionString);
                connection.BeginTrans();
                connection.Execute("INSERT INTO V VALUES ('x')");
                connection.CommitTrans();
                connection.Query("SELECT count(*) FROM V");
            } catch (const std::exception& error) {
                std::cerr << error.what() << '\n';
                ++failed;
            }
        }
    });
    std::cout << "failed " << failed << "\ncalls " << calls << '\n';
}

std::string Marked(const std::string& connectionString) {
    return "marked " +
           Read(connectionString, "SELECT count(*) FROM temp.sqlite_master WHERE name = 'mark'").substr(3);
}

void Mark(const std::string& connectionString) {
    Execute(connectionString, "CREATE TEMP TABLE mark (n INTEGER)");
}

// How many of the process's open files are the file.
int TimesOpen(const std::string& file) {
    const fs::path wanted = fs::canonical(file);
    int open = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        open += fs::read_symlink(entry.path(), error) == wanted ? 1 : 0;
    }
    return open;
}

void Kept(const std::string& file, const std::string& postgres) {
    const std::string connectionString = FileString(file);
    {
        std::vector<db::Connection> atOnce(3);
        for (db::Connection& connection : atOnce) {
            connection.Open(connectionString);
            connection.Execute("CREATE TEMP TABLE mark (n INTEGER)");
        }
    }
    for (int call = 0; call < 6; ++call) {
        std::cout << Marked(connectionString) << '\n';
    }
    std::cout << "open " << TimesOpen(file) << '\n';
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Read(postgres, "SELECT 1");
    std::cout << "open " << TimesOpen(file) << '\n';
}

void First(const std::string& connectionString) {
    db::Connection connection;
    connection.Open(connectionString);
    connection.Execute("CREATE TABLE V (t TEXT)");
    connection.Execute("INSERT INTO V VALUES ('a'), ('b'), ('c')");
    connection.BeginTrans();
    std::cout << "updated " << connection.Execute("UPDATE V SET t = 'x'") << '\n';
    connection.RollbackTrans();
    connection.BeginTrans();
    std::cout << "read " << connection.Query("SELECT count(*) FROM V").Row(0).at(0).value_or("") << '\n';
    connection.RollbackTrans();
    connection.BeginTrans();
    std::cout << "unprepared "
              << connection.QueryUnprepared("SELECT count(*) FROM V").Row(0).at(0).value_or("") << '\n';
    connection.RollbackTrans();
    connection.BeginTrans();
    std::cout << "bound " << connection.Execute("UPDATE V SET t = ?", {"y"}) << '\n';
    connection.RollbackTrans();
}

// A database file whose table V holds the one value.
void MakeDatabase(const std::string& file, const std::string& value) {
    std::ofstream(file).close();
    db::Connection connection;
    connection.Open(FileString(file));
    connection.Execute("CREATE TABLE V (t TEXT)");
    connection.Execute("INSERT INTO V VALUES (?)", {value});
}

void Replaced(const std::string& file) {
    const std::string connectionString = FileString(file);
    MakeDatabase(file, "first");
    std::cout << Read(connectionString, "SELECT t FROM V") << '\n';
    MakeDatabase(file + ".new", "second");
    fs::rename(file + ".new", file);
    std::cout << Read(connectionString, "SELECT t FROM V") << '\n';
    fs::remove(file);
    std::cout << (Read(connectionString, "SELECT t FROM V").starts_with("error") ? "error" : "read") << '\n';
    std::ofstream(file).close();
    std::cout << Read(connectionString, "SELECT count(*) FROM sqlite_master") << '\n';
}

void Strings(const std::string& file) {
    const std::string first = FileString(file);
    Mark(first);
    std::cout << Marked(first + "Timeout=2000;") << '\n';
    std::cout << Marked(first) << '\n';
}

void Idle(const std::string& file) {
    const std::string connectionString = FileString(file);
    Mark(connectionString);
    std::cout << Marked(connectionString) << '\n';
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    std::cout << Marked(connectionString) << '\n';
    std::cout << "open " << TimesOpen(file) << '\n';
}

// How many files the process holds open that are deleted.
int DeletedOpen() {
    int deleted = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        deleted += fs::read_symlink(entry.path(), error).string().ends_with(" (deleted)") ? 1 : 0;
    }
    return deleted;
}

void ReplacedMany(const std::string& file, int count) {
    const std::string connectionString = FileString(file);
    MakeDatabase(file, "0");
    for (int i = 1; i <= count; ++i) {
        Read(connectionString, "SELECT t FROM V");
        MakeDatabase(file + ".new", std::to_string(i));
        fs::rename(file + ".new", file);
    }
    Read(connectionString, "SELECT t FROM V");
    std::cout << "deleted " << DeletedOpen() << '\n';
    const std::string other = file + ".other";
    MakeDatabase(other, "other");
    Read(FileString(other), "SELECT t FROM V");
    fs::remove(other);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Read(connectionString, "SELECT t FROM V");
    std::cout << "deleted " << DeletedOpen() << '\n';
}

// How many of the process's open files are SQLite databases in the folder.
int OpenIn(const fs::path& folder) {
    int open = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        open += fs::read_symlink(entry.path(), error).parent_path() == folder ? 1 : 0;
    }
    return open;
}

void Many(const fs::path& folder, int files, int strings, const std::string& postgres) {
    int failed = 0;
    int most = 0;
    const auto read = [&](const std::string& connectionString) {
        failed += Read(connectionString, "SELECT count(*) FROM sqlite_master").starts_with("ok") ? 0 : 1;
        most = std::max(most, OpenIn(folder));
    };
    for (int i = 0; i < files; ++i) {
        const std::string file = (folder / ("f" + std::to_string(i) + ".db")).string();
        std::ofstream(file).close();
        read(FileString(file));
    }
    for (int i = 0; i < strings; ++i) {
        read(FileString((folder / "f0.db").string()) + "Timeout=" + std::to_string(1000 + i) + ";");
    }
    std::cout << "failed " << failed << "\nopen " << most << '\n' << Read(postgres, "SELECT 1") << '\n';
}

void Transaction(const std::string& file, const std::string& how, const std::string& extension) {
    const std::string connectionString = FileString(file);
    Execute(connectionString, "CREATE TABLE V (t TEXT)");
    {
        db::Connection connection;
        connection.Open(connectionString);
        connection.Execute("CREATE TEMP TABLE mark (n INTEGER)");
        if (how == "begin") {
            connection.Execute("BEGIN");
        } else {
            connection.BeginTrans();
            connection.Query("SELECT load_extension('" + extension + "')");
        }
        connection.Execute("INSERT INTO V VALUES ('left')");
    }
    std::cout << Read(connectionString, "SELECT count(*) FROM V") << '\n';
    std::cout << Marked(connectionString) << '\n';
    try {
        Execute(connectionString + "Timeout=500;", "INSERT INTO V VALUES ('after')");
        std::cout << "written\n";
    } catch (const std::exception& error) {
        std::cout << "error " << error.what() << '\n';
    }
}

void Minute(const std::string& file) {
    const std::string first = FileString(file) + "Timeout=1000;";
    const std::string second = FileString(file) + "Timeout=2000;";
    // Each idles from the end of its mark, however long the marks took.
    Mark(first);
    const Clock::time_point firstClosed = Clock::now();
    Mark(second);
    const Clock::time_point secondClosed = Clock::now();
    std::this_thread::sleep_until(firstClosed + std::chrono::seconds(45));
    std::cout << Marked(first) << '\n';
    std::this_thread::sleep_until(secondClosed + std::chrono::seconds(61));
    std::cout << Marked(second) << '\n';
}

void Turn(const std::string& file, const std::string& postgres) {
    using namespace std::chrono_literals;
    Mark(FileString(file));
    std::this_thread::sleep_for(1200ms);
    const std::string other = file + ".other";
    std::ofstream(other).close();
    Read(FileString(other), "SELECT 1");
    std::this_thread::sleep_for(2500ms);
    std::unique_lock held = db::TakeTurn(true);
    std::atomic<bool> answered{false};
    std::string line;
    std::thread reading([&] {
        line = Read(postgres, "SELECT 1");
        answered = true;
    });
    std::this_thread::sleep_for(3s);
    std::cout << (answered ? "answered while SQLite's turn was held" : "waited for SQLite's turn") << '\n';
    held.unlock();
    reading.join();
    std::cout << line << '\n';
}

// Makes the change that Rights names, to nobody's user or group.
void Change(const std::string& file, const std::string& change) {
    const passwd* const nobody = getpwnam("nobody");
    const bool done =
        change == "none" ||
        (nobody != nullptr &&
         ((change == "owner" && chown(file.c_str(), nobody->pw_uid, static_cast<gid_t>(-1)) == 0) ||
          (change == "group" && chown(file.c_str(), static_cast<uid_t>(-1), nobody->pw_gid) == 0) ||
          (change == "user" && seteuid(nobody->pw_uid) == 0) ||
          (change == "process-group" && setegid(nobody->pw_gid) == 0)));
    if (!done) {
        throw std::runtime_error("could not make the change " + change);
    }
}

void Rights(const std::string& file, const std::string& change) {
    const std::string connectionString = FileString(file);
    Mark(connectionString);
    Change(file, change);
    std::cout << Marked(connectionString) << '\n';
}

void Forked(const std::string& file) {
    const std::string connectionString = FileString(file);
    Mark(connectionString);
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0) {
        std::cout << "child " << Marked(connectionString) << std::endl;
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    std::cout << "parent " << Marked(connectionString) << '\n';
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string mode = arguments.empty() ? "" : arguments[0];
    if (mode == "hung" && arguments.size() == 3) {
        Hung(arguments[1], arguments[2]);
    } else if (mode == "churn" && arguments.size() >= 3) {
        Churn(arguments[1], std::vector(arguments.begin() + 2, arguments.end()));
    } else if (mode == "kept" && arguments.size() == 3) {
        Kept(arguments[1], arguments[2]);
    } else if (mode == "replaced" && arguments.size() == 2) {
        Replaced(arguments[1]);
    } else if (mode == "replaced" && arguments.size() == 3) {
        ReplacedMany(arguments[1], std::stoi(arguments[2]));
    } else if (mode == "first" && arguments.size() == 2) {
        First(arguments[1]);
    } else if (mode == "strings" && arguments.size() == 2) {
        Strings(arguments[1]);
    } else if (mode == "idle" && arguments.size() == 2) {
        Idle(arguments[1]);
    } else if (mode == "many" && arguments.size() == 5) {
        Many(arguments[1], std::stoi(arguments[2]), std::stoi(arguments[3]), arguments[4]);
    } else if (mode == "transaction" && arguments.size() == 4) {
        Transaction(arguments[1], arguments[2], arguments[3]);
    } else if (mode == "minute" && arguments.size() == 2) {
        Minute(arguments[1]);
    } else if (mode == "turn" && arguments.size() == 3) {
        Turn(arguments[1], arguments[2]);
    } else if (mode == "rights" && arguments.size() == 3) {
        Rights(arguments[1], arguments[2]);
    } else if (mode == "fork" && arguments.size() == 2) {
        Forked(arguments[1]);
    } else {
        std::cerr << "usage: pooled_sessions "
                     "hung|churn|kept|replaced|transaction|first|strings|idle|minute|many|turn|rights|fork "
                     "...\n";
        return 2;
    }
    return 0;
}

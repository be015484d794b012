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
//       connect ended> of 12" and "hung timed out", or the hung read's line
//       where it ended otherwise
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
//       connections count V's rows, and look for the mark: the count's line,
//       and "marked <0|1>"
//
// A read's line is "ok <first value of the first row>", or "error <what
// failed>".
#include "LoopbackListener.h"
#include "TestDatabases.h"
#include "db/Connection.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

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
    std::thread connecting([&] {
        hung = Read(TestDatabases::WithConnectionKey(postgres, "Port", std::to_string(silent.Port())) +
                        "Connect Timeout=3;",
                    "SELECT 1");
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
    std::cout << "hung "
              << (hung.find("timed out after 3 seconds.") != std::string::npos ? std::string("timed out")
                                                                               : hung)
              << '\n';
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
        std::cout
            << "marked "
            << Read(connectionString, "SELECT count(*) FROM temp.sqlite_master WHERE name = 'mark'").substr(3)
            << '\n';
    }
    std::cout << "open " << TimesOpen(file) << '\n';
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Read(postgres, "SELECT 1");
    std::cout << "open " << TimesOpen(file) << '\n';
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
    std::cout
        << "marked "
        << Read(connectionString, "SELECT count(*) FROM temp.sqlite_master WHERE name = 'mark'").substr(3)
        << '\n';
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
    } else if (mode == "transaction" && arguments.size() == 4) {
        Transaction(arguments[1], arguments[2], arguments[3]);
    } else {
        std::cerr << "usage: pooled_sessions hung|churn|kept|replaced|transaction ...\n";
        return 2;
    }
    return 0;
}

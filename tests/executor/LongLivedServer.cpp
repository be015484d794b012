// A second program that serves Stellion's calls as a long-lived server does:
// many threads in one process, the driver list's pooling on, sessions that
// expire while idle, end themselves or are ended by the database's owner.
// It prints "calls <made> failed <failed>" and ends normally; a crash, an
// abort or a hang is the fault its test looks for.
//
// Usage:
//   long_lived_server idle <connection> <CPTimeout seconds>
//       8 threads of 20 Retrieves, a pause one second past CPTimeout, three times
//   long_lived_server poison <connection> <table>
//       16 threads: half poison their sessions (a thousand advisory locks, a
//       1 ms statement timeout, JIT at any cost), half read and add rows
//   long_lived_server terminate <connection> <table> <owner connection> <role>
//       16 threads reading and adding rows, as "load" adds them, while the
//       owner ends the role's sessions every 0.3 s; prints "wrong <the
//       AddNews whose answer the rows belie>" (see "load") first
//   long_lived_server restart <connection> <table> <command>
//       8 threads of 5 Retrieves, then calls on one thread, the command (a
//       restart of the server) run before each of the last three; each of
//       those calls prints its line as executor_calls does
//   long_lived_server transaction <connection> <table>
//       a connection begins a transaction, reads and closes; the next one on
//       the string adds a row without a transaction of its own
//   long_lived_server answers <connection> <query> <seconds>
//       8 threads of 25 Retrieves of the query, a pause that many seconds
//       long, and 8 threads of 25 more; prints "answers " and each
//       distinct line the Retrieves printed, sorted, with "|" between them
//   long_lived_server dead <connection> <table> <command>
//       four connections open at once and closed leave the pool four
//       sessions; after the command (a restart of the server) a read of the
//       program's own, then, after four more and the command again, an
//       INSERT as a connection's first statement; prints "read <ok|error>",
//       "write <ok|error>" and "rows <count>"
//   long_lived_server load <connection> <table> <command> <count command>
//       16 threads, each round an AddNew of one row or of three, each row
//       named for its call, a Delete of a row that one other thread deletes
//       too and a Retrieve; once every thread has made a round, the command
//       (a restart of the server); each thread makes two rounds after it.
//       Then the count command (a count from a session outside the process)
//       while the process lives. A watchdog ends a run that hangs past a
//       minute with status 3. Prints "added <rows of the AddNews answered
//       OK>", "deleted <IDs whose Delete answered true, sorted, joined by
//       ','>", "outside <what the count command printed>", and "wrong <the
//       AddNews whose answer the rows belie>": answered OK and not all
//       committed, failed and some committed (unless the failure says that
//       they may have been), or committed in part
//   long_lived_server exit <connection> <table>
//       adds a row, then adds one more and counts the rows while the process
//       exits, from the destructor of an object made before the first call;
//       prints "at exit <AddNew> <Retrieve>" last
#include "CSProcess.h"
#include "ChildProcess.h"
#include "db/Connection.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> made{0};
std::atomic<int> failed{0};
bool telling = false; // each failure's text goes to standard error

bool Count(bool succeeded) {
    ++made;
    failed += succeeded ? 0 : 1;
    return succeeded;
}

// "ok <first value of the first row>", or "error" with the error on standard error.
std::string Retrieve(JOVCS::CSProcess& process, const std::string& connection, const std::string& query) {
    std::int32_t number = 0;
    std::string description;
    const std::shared_ptr<JOVCS::Recordset> rows = process.Retrieve(connection, query, number, description);
    if (!Count(rows != nullptr)) {
        std::cerr << (telling ? description + "\n" : "");
        return "error";
    }
    return "ok " + (rows->RecordCount() > 0 && rows->FieldCount() > 0 ? rows->Value(0, 0).value_or("") : "");
}

// The reply to an AddNew of that many rows named so.
std::string AddNewReply(JOVCS::CSProcess& process, const std::string& connection, const std::string& table,
                        const std::string& name, int rows) {
    std::string mods;
    for (int i = 0; i < rows; ++i) {
        mods += "<Row Table=\"" + table + "\"><Fields><N F=\"Name\" V=\"" + name + "\"/></Fields></Row>";
    }
    const std::string reply = process.ExecuteDirectives("<JOVCP CON=\"" + connection +
                                                        "\" OP=\"AddNew\"><Mods>" + mods + "</Mods></JOVCP>");
    if (!Count(reply.starts_with("<JOVRET"))) {
        std::cerr << (telling ? reply + "\n" : "");
    }
    return reply;
}

std::string AddNew(JOVCS::CSProcess& process, const std::string& connection, const std::string& table) {
    return AddNewReply(process, connection, table, "x", 1).starts_with("<JOVRET") ? "ok" : "error";
}

std::string Delete(JOVCS::CSProcess& process, const std::string& connection, const std::string& query) {
    std::int32_t number = 0;
    std::string description;
    const bool deleted = process.Delete(connection, query, number, description);
    if (!Count(number == 0)) {
        std::cerr << (telling ? description + "\n" : "");
        return "error";
    }
    return deleted ? "true" : "false";
}

// The AddNews of many threads, each of one row or of three named for its
// call, and their replies.
class AnsweredAddNews {
public:
    // The thread's AddNew of the round; the rows it answered OK.
    int Add(JOVCS::CSProcess& process, const std::string& connection, const std::string& table, int thread,
            int round) {
        Added call{"t" + std::to_string(thread) + "r" + std::to_string(round), 1 + 2 * (round % 2), {}};
        call.Reply = AddNewReply(process, connection, table, call.Name, call.Rows);
        const int rows = call.Reply.starts_with("<JOVRET") ? call.Rows : 0;
        const std::lock_guard held(lock_);
        calls_.push_back(std::move(call));
        return rows;
    }

    // How many the rows committed under their names belie: answered OK and
    // not all committed, failed and some committed (unless the failure says
    // that they may have been), or committed in part. Each is told on
    // standard error.
    int Wrong(const std::string& connection, const std::string& table) const {
        db::Connection counter;
        counter.Open(connection);
        const db::Recordset committed =
            counter.Query("SELECT Name, count(*) FROM " + table + " GROUP BY Name");
        std::map<std::string, int> rows;
        for (std::size_t i = 0; i < committed.RecordCount(); ++i) {
            rows[committed.Row(i).at(0).value_or("")] = std::stoi(committed.Row(i).at(1).value_or("0"));
        }
        int wrong = 0;
        const std::lock_guard held(lock_);
        for (const Added& call : calls_) {
            const int found = rows[call.Name];
            const bool ok = call.Reply.starts_with("<JOVRET");
            const bool mayHave = call.Reply.find("may have been committed") != std::string::npos;
            if ((found != 0 && found != call.Rows) || (ok && found == 0) || (!ok && !mayHave && found != 0)) {
                std::cerr << call.Name << ": " << found << " of " << call.Rows << " rows committed; "
                          << call.Reply << '\n';
                ++wrong;
            }
        }
        return wrong;
    }

private:
    struct Added {
        std::string Name;
        int Rows;
        std::string Reply;
    };
    mutable std::mutex lock_;
    std::vector<Added> calls_;
};

// Runs work on that many threads at once, each with its own executor, and
// waits for them all.
template <class Work> void OnThreads(int threads, Work work) {
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i) {
        running.emplace_back([&work, i] {
            JOVCS::CSProcess process;
            work(process, i);
        });
    }
    for (std::thread& thread : running) {
        thread.join();
    }
}

void Idle(const std::string& connection, int timeout) {
    for (int round = 0; round < 3; ++round) {
        OnThreads(8, [&](JOVCS::CSProcess& process, int) {
            for (int call = 0; call < 20; ++call) {
                Retrieve(process, connection, "SELECT 1");
            }
        });
        std::this_thread::sleep_for(std::chrono::seconds(timeout + 1));
    }
}

std::string Poisoning(int thread) {
    const std::string first = std::to_string(thread) + "000";
    const std::string last = std::to_string(thread) + "999";
    return "SELECT count(pg_advisory_lock(g)) || set_config('statement_timeout','1',false) || "
           "set_config('jit_above_cost','0',false) FROM generate_series(" +
           first + ", " + last + ") g";
}

// Honest threads read and add rows until the end; the others poison their
// sessions when they have none.
void Honest(JOVCS::CSProcess& process, const std::string& connection, const std::string& table,
            Clock::time_point end) {
    while (Clock::now() < end) {
        Retrieve(process, connection, "SELECT count(*) FROM " + table);
        AddNew(process, connection, table);
    }
}

void Poison(const std::string& connection, const std::string& table) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
    OnThreads(16, [&](JOVCS::CSProcess& process, int thread) {
        if (thread % 2 == 1) {
            Honest(process, connection, table, end);
            return;
        }
        while (Clock::now() < end) {
            Retrieve(process, connection, Poisoning(thread + 1));
        }
    });
}

void Terminate(const std::string& connection, const std::string& table, const std::string& owner,
               const std::string& role) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
    std::thread ending([&] {
        while (Clock::now() < end) {
            try {
                db::Connection connection;
                connection.Open(owner);
                connection.Query("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                 "WHERE usename = ?",
                                 {role});
            } catch (const std::exception& error) {
                std::cerr << "the owner could not end the sessions: " << error.what() << '\n';
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    AnsweredAddNews addNews;
    OnThreads(16, [&](JOVCS::CSProcess& process, int thread) {
        for (int round = 0; Clock::now() < end; ++round) {
            Retrieve(process, connection, "SELECT count(*) FROM " + table);
            addNews.Add(process, connection, table, thread, round);
        }
    });
    ending.join();
    std::cout << "wrong " << addNews.Wrong(connection, table) << '\n';
}

// The server restarts before each of the last three calls: each is the first
// call on the sessions the pool holds.
void Restart(const std::string& connection, const std::string& table, const std::string& command) {
    // Threads at once leave the pool many sessions, each of which the
    // restart ends.
    OnThreads(8, [&](JOVCS::CSProcess& process, int) {
        for (int call = 0; call < 5; ++call) {
            Retrieve(process, connection, "SELECT 1");
        }
    });
    JOVCS::CSProcess process;
    telling = true;
    const auto restart = [&] {
        std::cout << (std::system(command.c_str()) == 0 ? "restarted" : "not restarted") << '\n';
    };
    std::cout << AddNew(process, connection, table) << '\n';
    std::cout << Retrieve(process, connection, "SELECT count(*) FROM " + table) << '\n';
    restart();
    std::cout << AddNew(process, connection, table) << '\n';
    restart();
    std::cout << Retrieve(process, connection, "SELECT string_agg(ID::text, ',' ORDER BY ID) FROM " + table)
              << '\n';
    restart();
    std::cout << Delete(process, connection, "SELECT * FROM " + table + " a WHERE a.ID = 1") << '\n';
    std::cout << Retrieve(process, connection, "SELECT string_agg(ID::text, ',' ORDER BY ID) FROM " + table)
              << '\n';
}

void Transaction(const std::string& connection, const std::string& table) {
    {
        db::Connection first;
        first.Open(connection);
        first.BeginTrans();
        first.Query("SELECT 1");
        first.Close();
    }
    db::Connection next;
    next.Open(connection);
    next.Execute("INSERT INTO " + table + " (Name) VALUES ('x')");
}

void Answers(const std::string& connection, const std::string& query, int pause) {
    std::mutex lock;
    std::set<std::string> answers;
    for (int round = 0; round < 2; ++round) {
        OnThreads(8, [&](JOVCS::CSProcess& process, int) {
            for (int call = 0; call < 25; ++call) {
                const std::string answer = Retrieve(process, connection, query);
                const std::lock_guard held(lock);
                answers.insert(answer);
            }
        });
        std::this_thread::sleep_for(std::chrono::seconds(round == 0 ? pause : 0));
    }
    std::string line = "answers";
    for (const std::string& answer : answers) {
        line += (line == "answers" ? " " : "|") + answer;
    }
    std::cout << line << '\n';
}

// Leaves the pool four sessions of the string, each used once.
void FillPool(const std::string& connection) {
    std::vector<db::Connection> open(4);
    for (db::Connection& each : open) {
        each.Open(connection);
        each.QuerySessionOnly("SELECT 1");
    }
}

template <class Work> std::string Outcome(Work work) {
    try {
        work();
        return "ok";
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return "error";
    }
}

// After a restart every pooled session is dead, and the pool hands them out
// one by one: a read of the program's own is sent again on each next one
// until it meets a live session; a statement of the caller's own is sent once.
void Dead(const std::string& connection, const std::string& table, const std::string& command) {
    const auto restart = [&] {
        if (std::system(command.c_str()) != 0) {
            std::cout << "not restarted\n";
        }
    };
    FillPool(connection);
    restart();
    db::Connection reader;
    std::cout << "read " << Outcome([&] {
        reader.Open(connection);
        reader.QuerySessionOnly("SELECT 1");
    }) << '\n';
    reader.Close();
    FillPool(connection);
    restart();
    db::Connection writer;
    std::cout << "write " << Outcome([&] {
        writer.Open(connection);
        writer.Execute("INSERT INTO " + table + " (Name) VALUES ('once')");
    }) << '\n';
    writer.Close();
    db::Connection counter;
    counter.Open(connection);
    std::cout << "rows "
              << counter.QuerySessionOnly("SELECT count(*) FROM " + table).Row(0).at(0).value_or("") << '\n';
}

std::string CommandOutput(const std::string& command) {
    std::string text = RunCommand(command).Output;
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

void Load(const std::string& connection, const std::string& table, const std::string& command,
          const std::string& count) {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        std::cout << "hung" << std::endl;
        std::_Exit(3);
    }).detach();
    constexpr int Threads = 16;
    std::atomic<int> warmed{0};
    std::atomic<bool> restarted{false};
    std::atomic<int> added{0};
    std::mutex lock;
    std::set<int> deleted;
    std::thread restarting([&] {
        while (warmed < Threads) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (std::system(command.c_str()) != 0) {
            std::cout << "not restarted\n";
        }
        restarted = true;
    });
    AnsweredAddNews addNews;
    OnThreads(Threads, [&](JOVCS::CSProcess& process, int thread) {
        for (int round = 0, after = 0; after < 2; ++round) {
            const bool late = restarted;
            added += addNews.Add(process, connection, table, thread, round);
            // Threads 2k and 2k+1 delete the same rows.
            const int id = 1 + thread / 2 + (Threads / 2) * (round % 8);
            if (Delete(process, connection,
                       "SELECT * FROM " + table + " a WHERE a.ID = " + std::to_string(id)) == "true") {
                const std::lock_guard held(lock);
                deleted.insert(id);
            }
            Retrieve(process, connection, "SELECT count(*) FROM " + table);
            warmed += round == 0 ? 1 : 0;
            after += late ? 1 : 0;
        }
    });
    restarting.join();
    std::string ids;
    for (const int id : deleted) {
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    std::cout << "added " << added << "\ndeleted " << ids << "\noutside " << CommandOutput(count)
              << "\nwrong " << addNews.Wrong(connection, table) << '\n';
}

// The object is made before the first call, so whatever the calls make for
// the whole process is made after it and destroyed before it.
void Exit(const std::string& connection, const std::string& table) {
    struct LastCalls {
        std::string Connection;
        std::string Table;
        ~LastCalls() {
            JOVCS::CSProcess process;
            const std::string added = AddNew(process, Connection, Table);
            std::cout << "at exit " << added << ' '
                      << Retrieve(process, Connection, "SELECT count(*) FROM " + Table) << std::endl;
        }
    };
    static const LastCalls last{connection, table};
    JOVCS::CSProcess process;
    AddNew(process, connection, table);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 3 && arguments[0] == "idle") {
        Idle(arguments[1], std::stoi(arguments[2]));
    } else if (arguments.size() == 3 && arguments[0] == "poison") {
        Poison(arguments[1], arguments[2]);
    } else if (arguments.size() == 5 && arguments[0] == "terminate") {
        Terminate(arguments[1], arguments[2], arguments[3], arguments[4]);
    } else if (arguments.size() == 4 && arguments[0] == "restart") {
        Restart(arguments[1], arguments[2], arguments[3]);
        return 0;
    } else if (arguments.size() == 3 && arguments[0] == "transaction") {
        Transaction(arguments[1], arguments[2]);
    } else if (arguments.size() == 5 && arguments[0] == "load") {
        Load(arguments[1], arguments[2], arguments[3], arguments[4]);
        return 0;
    } else if (arguments.size() == 3 && arguments[0] == "exit") {
        Exit(arguments[1], arguments[2]);
    } else if (arguments.size() == 4 && arguments[0] == "answers") {
        Answers(arguments[1], arguments[2], std::stoi(arguments[3]));
    } else if (arguments.size() == 4 && arguments[0] == "dead") {
        Dead(arguments[1], arguments[2], arguments[3]);
        return 0;
    } else {
        std::cerr
            << "usage: long_lived_server idle|poison|terminate|restart|transaction|exit|answers|dead|load "
               "<connection> ...\n";
        return 2;
    }
    std::cout << "calls " << made << " failed " << failed << '\n';
    return 0;
}

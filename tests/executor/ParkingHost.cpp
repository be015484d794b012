// A host program that loads Stellion as a plug-in (StellionPlugin.cpp, loaded
// with dlopen), runs directives that leave a connection's handle parked for
// the database layer's retry, and then unloads the plug-in or forks:
//
//   parking_host <plug-in> <directives> unload
//       unloads the plug-in (dlclose), waits 2.5 seconds, which the retry
//       thread's tries each second span, and prints "alive"
//   parking_host <plug-in> <directives> fork <connection string>
//       forks; the child counts its sockets, then waits up to 3 seconds, which
//       the parent's retry thread's tries each second span, for fewer and
//       prints "child sockets closed <how many>" (the driver manager's pool
//       keeps its idle sessions' sockets meanwhile); the
//       parent ends the sessions idle inside a transaction through the
//       connection string (pg_terminate_backend), which the parked handle's
//       is, prints "parent ended <how many>" and waits for the child
//
// Each first prints "reply <the directives' reply, cut>".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using RunDirectives = void (*)(const char*, char*, int);
using RetrieveFirst = bool (*)(const char*, const char*, char*, int);

int Sockets() {
    int sockets = 0;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        sockets += std::filesystem::read_symlink(entry.path(), error).string().starts_with("socket:") ? 1 : 0;
    }
    return sockets;
}

[[noreturn]] void CountSocketsInChild() {
    using namespace std::chrono_literals;
    const int before = Sockets();
    int after = before;
    for (int wait = 0; wait < 30 && after >= before; ++wait) {
        std::this_thread::sleep_for(100ms);
        after = Sockets();
    }
    std::printf("child sockets closed %d\n", before - after);
    std::fflush(stdout);
    _exit(0);
}

int Fork(void* plugin, const char* connection) {
    // The retry thread tries a handle as it is parked, then each second: the
    // fork comes between two tries, as the address sanitizer's allocator keeps
    // the locks that another thread holds at a fork locked in the child.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        return 1;
    }
    if (child == 0) {
        CountSocketsInChild();
    }
    auto* const retrieve = reinterpret_cast<RetrieveFirst>(dlsym(plugin, "RetrieveFirst"));
    char ended[256] = {};
    retrieve(
        connection,
        "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = current_database() "
        "AND state LIKE 'idle in transaction%'",
        ended, sizeof ended);
    std::printf("parent ended %s\n", ended);
    std::fflush(stdout);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 4 ? argv[3] : "";
    if (!(mode == "unload" && argc == 4) && !(mode == "fork" && argc == 5)) {
        std::fprintf(stderr, "usage: parking_host <plug-in> <directives> unload|fork <connection string>\n");
        return 2;
    }
    void* const plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    char reply[256] = {};
    reinterpret_cast<RunDirectives>(dlsym(plugin, "RunDirectives"))(argv[2], reply, sizeof reply);
    std::replace(std::begin(reply), std::end(reply), '\n', ' ');
    std::printf("reply %s\n", reply);
    if (mode == "fork") {
        return Fork(plugin, argv[4]);
    }
    dlclose(plugin);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    std::printf("alive\n");
    return 0;
}

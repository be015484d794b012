/*
 * Stands in for rename, renameat2 and fsync in the test program. Each wrapper hands a note of its
 * call to Note, which records it and may kill the process or make the call fail. Otherwise the
 * wrapper forwards to the next definition in lookup order. Everything shares one mutex-guarded
 * State, and a Recording resets it and switches recording on for its lifetime. Only while it is on
 * are notes, kills and failures possible.
 */
#include "FileCalls.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <unistd.h>

namespace {

// failFrom is a prefix matched against a rename's source path. killAt is a prefix matched against
// the whole note text. An empty string turns either off.
struct State {
    std::mutex lock;
    bool recording = false;
    std::vector<std::string> calls;
    std::string failFrom;
    int failError = 0;
    std::string killAt;
};

State& Current() {
    static State state;
    return state;
}

// RTLD_NEXT finds the definition after this object in lookup order, which is the C library's call
// rather than the wrappers below.
template <class Function> Function* Next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// readlink writes no terminator, so the length builds the string. If the link cannot be read, the
// note carries the /proc link path itself.
std::string OpenPath(int fd) {
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : link;
}

// Notes the call; true when it is to fail.
bool Note(const std::string& call, const char* from) {
    State& state = Current();
    const std::lock_guard guard(state.lock);
    if (!state.recording) {
        return false;
    }
    state.calls.push_back(call);
    // The kill comes after the note is stored and before any failure check, so a matching call
    // never reaches the real one.
    if (!state.killAt.empty() && call.starts_with(state.killAt)) {
        ::raise(SIGKILL);
    }
    // fsync passes no source path, so only renames can be made to fail. errno is set here so the
    // wrapper's -1 reads like the library's own failure.
    if (from != nullptr && !state.failFrom.empty() && std::string_view(from).starts_with(state.failFrom)) {
        errno = state.failError;
        return true;
    }
    return false;
}

} // namespace

namespace FileCalls {

Recording::Recording() {
    State& state = Current();
    const std::lock_guard guard(state.lock);
    state.calls.clear();
    state.failFrom.clear();
    state.failError = 0;
    state.killAt.clear();
    state.recording = true;
}

// Stops noting but keeps the calls, so Calls still returns them afterwards.
Recording::~Recording() {
    State& state = Current();
    const std::lock_guard guard(state.lock);
    state.recording = false;
}

std::vector<std::string> Recording::Calls() const {
    State& state = Current();
    const std::lock_guard guard(state.lock);
    return state.calls;
}

void Recording::FailRenameFrom(const std::string& path, int errorNumber) {
    State& state = Current();
    const std::lock_guard guard(state.lock);
    state.failFrom = path;
    state.failError = errorNumber;
}

void Recording::KillAt(const std::string& callStart) {
    State& state = Current();
    const std::lock_guard guard(state.lock);
    state.killAt = callStart;
}

} // namespace FileCalls

extern "C" int rename(const char* from, const char* to) noexcept {
    if (Note(std::string("rename ") + from + " " + to, from)) {
        return -1;
    }
    static auto* next = Next<int(const char*, const char*)>("rename");
    return next(from, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) noexcept {
    if (Note(std::string("rename ") + from + " " + to, from)) {
        return -1;
    }
    static auto* next = Next<int(int, const char*, int, const char*, unsigned int)>("renameat2");
    return next(fromFolder, from, toFolder, to, flags);
}

extern "C" int fsync(int fd) {
    if (Note("sync " + OpenPath(fd), nullptr)) {
        return -1;
    }
    static auto* next = Next<int(int)>("fsync");
    return next(fd);
}

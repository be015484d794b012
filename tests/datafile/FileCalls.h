#pragma once

#include <string>
#include <vector>

// The test program's own rename, renameat2 and fsync stand before the C
// library's: while recording they note each call ("rename a b", "sync p",
// paths as given or, for a sync, as the open file's path), a rename from a
// path that begins with the text given fails with the error number given, and
// a call whose note begins with the text given kills the process on entry, as
// a crash or a power cut at that step would end it.
namespace FileCalls {

struct Recording {
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    std::vector<std::string> Calls() const;
    void FailRenameFrom(const std::string& start, int errorNumber);
    void KillAt(const std::string& callStart);
};

} // namespace FileCalls

#pragma once

#include "db/ForkLock.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace db {

// Answers found once for each key and kept for the process: the executor
// opens a connection for each call, and a driver's library is looked for and
// read once, not at every connect. A call waits only on the finding of its own
// key's answer, never on another key's.
template <class Answer, class Key = std::string> class KeptAnswers {
public:
    // The kept answer for key; else find(key), kept where keep says it stays
    // true (a library not found now is looked for again at the next connect).
    template <class Find, class Keep> Answer Of(const Key& key, Find find, Keep keep) {
        const std::shared_ptr<Entry> entry = EntryOf(key);
        const std::lock_guard held(entry->Lock);
        if (entry->Kept) {
            return *entry->Kept;
        }
        Answer answer = find(key);
        if (keep(answer)) {
            entry->Kept = answer;
        }
        return answer;
    }

private:
    struct Entry {
        std::mutex Lock;
        std::optional<Answer> Kept;
    };

    using Entries = std::map<Key, std::shared_ptr<Entry>>;

    std::shared_ptr<Entry> EntryOf(const Key& key) {
        const typename ForkSafe<Entries>::Held held = entries_.Hold();
        std::shared_ptr<Entry>& entry = held.Value[key];
        if (!entry) {
            entry = std::make_shared<Entry>();
        }
        return entry;
    }

    // A child of fork finds its answers anew: a thread it lacks may have held
    // an entry's lock at the fork.
    ForkSafe<Entries> entries_;
};

} // namespace db

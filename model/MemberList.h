#pragma once

#include "KeyedList.h"

#include <memory>
#include <string>

// What the member lists of a class (MOXProperties, MOXMethods, MOXEvents)
// share: LastIndex, which the class editor reads to select the member just
// added; AddExisting, which answers false on any failure; Item, which
// answers null for a missing item; Remove, which raises for one. No Clear.
template <class T> class MemberList {
public:
    // The key of the last keyed AddExisting that succeeded, or of the last
    // keyed Add as each list's Add says.
    const std::string& LastIndex() const { return lastIndex_; }

    bool AddExisting(std::shared_ptr<T> member, const std::string& sKey = {}) {
        if (!members_.TryAppend(std::move(member), sKey)) {
            return false;
        }
        NoteKey(sKey);
        return true;
    }

    std::shared_ptr<T> Item(const IndexKey& vntIndexKey) const { return members_.Find(vntIndexKey); }
    long Count() const { return members_.Count(); }
    // Gives back the room kept for later additions.
    void ShrinkToFit() { members_.ShrinkToFit(); }
    void Remove(const IndexKey& vntIndexKey) { members_.Erase(vntIndexKey); }

    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

protected:
    MemberList() = default;

    // A non-empty key becomes LastIndex.
    void NoteKey(const std::string& key) {
        if (!key.empty()) {
            lastIndex_ = key;
        }
    }

    KeyedList<T> members_;

private:
    std::string lastIndex_;
};

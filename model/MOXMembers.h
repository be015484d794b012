#pragma once

#include "KeyedList.h"
#include "ProgramContext.h"

#include <memory>
#include <string>
#include <vector>

// One member name of a class.
struct MOXMember {
    std::string MemberName;
};

// The registry of every member name of one class (properties, lookup-field
// properties, methods, events), keyed by the name; rebuilt when a project is
// read, never stored.
// Add refuses a key already held with the "Duplicate Member Name" box and
// answers null; Item answers null for a missing item; Remove raises. No
// AddExisting, no Clear.
class MOXMembers {
public:
    explicit MOXMembers(const ProgramContext& context)
        : context_(&context), store_(std::make_shared<Store>()) {}

    // Callers pass the name itself as sKey and take null to mean that the
    // class already uses it.
    std::shared_ptr<MOXMember> Add(const std::string& MemberName, const std::string& sKey = {});

    std::shared_ptr<MOXMember> Item(const IndexKey& vntIndexKey) const { return members_.Find(vntIndexKey); }
    long Count() const { return members_.Count(); }
    // Gives back the room kept for later additions.
    void ShrinkToFit() { members_.ShrinkToFit(); }
    void Remove(const IndexKey& vntIndexKey) { members_.Erase(vntIndexKey); }

    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

private:
    // The members themselves, which the list and callers share, in blocks
    // of growing size: a class has dozens of names, and a name kept so costs
    // little more than its text. A removed member stays until the registry
    // and every caller's reference are gone.
    struct Store {
        std::vector<std::unique_ptr<MOXMember[]>> blocks; // of 1, 2, 4, ... members
        std::size_t used = 0;                             // members in the last block
    };
    std::shared_ptr<MOXMember> NewMember(const std::string& MemberName);

    const ProgramContext* context_;
    std::shared_ptr<Store> store_;
    KeyedList<MOXMember> members_;
};

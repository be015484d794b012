#pragma once

#include "KeyedList.h"
#include "ProgramContext.h"

#include <memory>
#include <string>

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
    explicit MOXMembers(const ProgramContext& context) : context_(&context) {}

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
    const ProgramContext* context_;
    KeyedList<MOXMember> members_;
};

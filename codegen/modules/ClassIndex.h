#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class JOVClass;
class JOVClasses;

// The parent and the child classes of every class of one class list, by name
// (exact comparison). A generation run builds it once, so that the writers of
// a class do not scan the whole list for its children or its parent.
class ClassIndex {
public:
    explicit ClassIndex(const JOVClasses& Classes);

    // Whether the index answers for the list: the same list with as many
    // classes as when it was built.
    bool Indexes(const JOVClasses& Classes) const;
    // The children of the class named ClassName, in list order; empty when it
    // has none.
    const std::vector<std::shared_ptr<JOVClass>>& Children(const std::string& ClassName) const;
    // The first class in list order named ClassName; null when there is none.
    const JOVClass* Named(const std::string& ClassName) const;

private:
    const JOVClasses* classes_;
    long count_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<JOVClass>>> byParent_;
    std::unordered_map<std::string, const JOVClass*> byName_;
};

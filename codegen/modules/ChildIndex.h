#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class JOVClass;
class JOVClasses;

// The child classes of every class of one class list, by the parent's name
// (exact comparison), each in list order. A generation run builds it once, so
// that the writers of a class do not scan the whole list for its children.
class ChildIndex {
public:
    explicit ChildIndex(const JOVClasses& Classes);

    // Whether the index answers for the list: the same list with as many
    // classes as when it was built.
    bool Indexes(const JOVClasses& Classes) const;
    // The children of the class named ClassName; empty when it has none.
    const std::vector<std::shared_ptr<JOVClass>>& Children(const std::string& ClassName) const;

private:
    const JOVClasses* classes_;
    long count_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<JOVClass>>> byParent_;
};

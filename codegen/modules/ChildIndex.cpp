/*
 * Groups the classes of one list by their parent's name, so children can be found by lookup. The
 * index records the list's address and class count, which Indexes compares later.
 */
#include "ChildIndex.h"

#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"

ChildIndex::ChildIndex(const JOVClasses& Classes) : classes_(&Classes), count_(Classes.Count()) {
    for (const auto& Class : Classes) {
        if (CodeGeneration::HasCollectionName(*Class)) {
            // Only classes with a collection name are indexed. Classes with an empty
            // ParentClassName all fall under the empty key.
            byParent_[Class->ParentClassName].push_back(Class);
        }
    }
}

bool ChildIndex::Indexes(const JOVClasses& Classes) const {
    // Only the address and the count are compared, so the contents of the classes are not checked.
    return classes_ == &Classes && count_ == Classes.Count();
}

const std::vector<std::shared_ptr<JOVClass>>& ChildIndex::Children(const std::string& ClassName) const {
    // The static empty vector gives a lasting object to return a reference to when a class has no
    // children.
    static const std::vector<std::shared_ptr<JOVClass>> none;
    const auto found = byParent_.find(ClassName);
    return found == byParent_.end() ? none : found->second;
}

/*
 * Indexes one class list both by parent name and by class name, so a class's children and its
 * named parent can each be found by a lookup. The list's address and count, kept at construction,
 * let Indexes tell whether the index still answers for a list.
 */
#include "ClassIndex.h"

#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"

ClassIndex::ClassIndex(const JOVClasses& Classes) : classes_(&Classes), count_(Classes.Count()) {
    for (const auto& Class : Classes) {
        // Children are kept only for classes with a collection name, but every class is indexed by
        // name.
        if (CodeGeneration::HasCollectionName(*Class)) {
            byParent_[Class->ParentClassName].push_back(Class);
        }
        // The first of several classes with one name is the one a scan finds.
        byName_.emplace(Class->ClassName, Class.get());
    }
}

bool ClassIndex::Indexes(const JOVClasses& Classes) const {
    // Only identity and size are compared; classes changed or swapped at the same count are not
    // detected.
    return classes_ == &Classes && count_ == Classes.Count();
}

const std::vector<std::shared_ptr<JOVClass>>& ClassIndex::Children(const std::string& ClassName) const {
    // The empty vector is static so the returned reference stays valid for any name with no
    // children.
    static const std::vector<std::shared_ptr<JOVClass>> none;
    const auto found = byParent_.find(ClassName);
    return found == byParent_.end() ? none : found->second;
}

const JOVClass* ClassIndex::Named(const std::string& ClassName) const {
    // The pointers are taken from the list's shared pointers, so they are good only while the list
    // holds those classes.
    const auto found = byName_.find(ClassName);
    return found == byName_.end() ? nullptr : found->second;
}

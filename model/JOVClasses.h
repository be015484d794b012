#pragma once

#include "JOVClass.h"
#include "KeyedList.h"
#include "ModelEvent.h"
#include "ProgramContext.h"

#include <memory>
#include <string>

// The project's classes in the order they were added, keyed by class name;
// the order in which classes are shown, generated and stored.
// No Add. AddExisting and ChangeClassName refuse a key already held with the
// "Duplicate Class Name" box and report any other failure; Item answers null
// for a missing item; Remove ignores one; Clear empties the list.
class JOVClasses {
public:
    explicit JOVClasses(const ProgramContext& context) : context_(&context) {}

    // Raised with the class's ClassName when a class is added, except while
    // a project is being read.
    ModelEvent<const std::string&> NewClassAdded;
    // Raised with the old and the new name when a class is re-keyed.
    ModelEvent<const std::string&, const std::string&> ClassNameChanged;

    // Appends the class under NewClassName, takes out the entry under
    // OldClassName and raises ClassNameChanged: a renamed class moves to the
    // end of the list. The class's own ClassName is left to the caller.
    // False when the new name is held (box), or on any other failure
    // (report); when the old name is not held the list is left as it was.
    // A listener that fails is reported, and the answer stays true: the
    // change stands.
    bool ChangeClassName(const std::shared_ptr<JOVClass>& Class, const std::string& OldClassName,
                         const std::string& NewClassName);

    // Appends the class itself under sKey (empty: without a key) and raises
    // NewClassAdded unless the program is reading a project. False when the
    // key is held (the box only with DisplayError) or on any other failure
    // (report); a listener that fails is reported, and the answer stays true.
    bool AddExisting(const std::shared_ptr<JOVClass>& Class, const std::string& sKey = {},
                     bool DisplayError = true);

    void Clear() { classes_.Clear(); }

    std::shared_ptr<JOVClass> Item(const IndexKey& vntIndexKey) const { return classes_.Find(vntIndexKey); }
    long Count() const { return classes_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { classes_.TryErase(vntIndexKey); }

    auto begin() const { return classes_.begin(); }
    auto end() const { return classes_.end(); }

    // Child classes follow their parent's new name: every class whose
    // ParentClassName equals OldClassName exactly (letter case counts) gets
    // NewClassName. The main window calls it on ClassNameChanged.
    void RenameParentClassName(const std::string& OldClassName, const std::string& NewClassName);

private:
    bool Append(const std::shared_ptr<JOVClass>& Class, const std::string& key, bool showDuplicateBox,
                const char* routine);
    void ShowDuplicateClassName() const;
    void ReportFailure(const char* routine) const;

    const ProgramContext* context_;
    KeyedList<JOVClass> classes_;
};

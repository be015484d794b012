#pragma once

#include "MOXEnumerations.h"
#include "MOXEvents.h"
#include "MOXKeys.h"
#include "MOXMembers.h"
#include "MOXMethods.h"
#include "MOXProperties.h"
#include "MOXRelationships.h"
#include "ProgramContext.h"

#include <memory>
#include <string>

// One class of the component to be generated, usually standing for a table
// or view of the data source, with the seven lists it owns.
class JOVClass {
public:
    // The seven lists are created empty when first read: most classes never
    // have events or enumerations, and a project holds many classes.
    explicit JOVClass(const ProgramContext& context);

    std::string ClassName;       // the key in JOVClasses, the name registry and the tree
    std::string TableName;       // empty for a class without a table
    std::string ParentClassName; // empty for a top-level class
    bool IsDomainTable = false;  // a lookup class

    // The generated collection.
    bool CreateCollection = false;
    std::string CollectionName;
    bool IncludeAddExisting = false;
    bool CollectionAddNewKey = false;

    // How the generated Retrieve and Delete find their row.
    bool RetrieveByPrimaryKey = false;
    bool RetrieveByIdentityCol = false;
    bool DeleteByPrimaryKey = false;
    bool DeleteByIdentityColumn = false;

    bool ReadOnly = false;           // the class's records are only read
    bool IsMTSRequiredClass = false; // required by Component Services support

    // The owned lists. Each getter creates an empty list and holds it when
    // none is held; each setter stores the given list itself (shared), or none.
    std::shared_ptr<::MOXProperties> MOXProperties() const;
    void SetMOXProperties(std::shared_ptr<::MOXProperties> list) { properties_ = std::move(list); }
    std::shared_ptr<::MOXMethods> MOXMethods() const;
    void SetMOXMethods(std::shared_ptr<::MOXMethods> list) { methods_ = std::move(list); }
    std::shared_ptr<::MOXEvents> MOXEvents() const;
    void SetMOXEvents(std::shared_ptr<::MOXEvents> list) { events_ = std::move(list); }
    std::shared_ptr<::MOXKeys> MOXKeys() const;
    void SetMOXKeys(std::shared_ptr<::MOXKeys> list) { keys_ = std::move(list); }
    std::shared_ptr<::MOXRelationships> MOXRelationships() const;
    void SetMOXRelationships(std::shared_ptr<::MOXRelationships> list) { relationships_ = std::move(list); }
    std::shared_ptr<::MOXMembers> MOXMembers() const;
    void SetMOXMembers(std::shared_ptr<::MOXMembers> list) { members_ = std::move(list); }
    std::shared_ptr<MOXEnumerations> Enumerations() const;
    void SetEnumerations(std::shared_ptr<MOXEnumerations> list) { enumerations_ = std::move(list); }

    // An independent copy: every setting and every entry the data file
    // stores, rebuilt through the lists' Add operations, with stored
    // procedures copied too. Keys are held under "0" and "1" in the copy and
    // their columns without keys. An error of a list's Add (a name held twice)
    // reaches the caller.
    std::shared_ptr<JOVClass> Clone() const;

private:
    const ProgramContext* context_;
    mutable std::shared_ptr<::MOXRelationships> relationships_;
    mutable std::shared_ptr<::MOXMembers> members_;
    mutable std::shared_ptr<::MOXMethods> methods_;
    mutable std::shared_ptr<::MOXProperties> properties_;
    mutable std::shared_ptr<::MOXEvents> events_;
    mutable std::shared_ptr<MOXEnumerations> enumerations_;
    mutable std::shared_ptr<::MOXKeys> keys_;
};

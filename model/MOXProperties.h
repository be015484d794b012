#pragma once

#include "MOXProperty.h"
#include "MemberList.h"

#include <cstdint>
#include <memory>
#include <string>

// The properties of one class, keyed by PropertyName.
// Add never fails: with a key already held it appends nothing, still makes
// the key LastIndex and returns the new property. AddExisting answers false
// on any failure; Item answers null for a missing item; Remove raises for
// one. No Clear.
class MOXProperties : public MemberList<MOXProperty> {
public:
    // Creates a property from the arguments (the lookup list itself, or none)
    // and appends it under sKey; the format settings, AllowPropertyToBeNull
    // and the working fields keep their new values.
    std::shared_ptr<MOXProperty>
    Add(bool ReadOnly, bool AddToClass, bool Nullable, const std::string& FieldName,
        const std::string& FieldDataType, bool FieldIsIdentityCol, const std::string& PropertyName,
        const std::string& DataType, const std::string& Scope, bool DefaultProperty,
        const std::string& AttributeDescription, bool PropertyGet, bool PropertyLetSet, bool EnforceMaxLength,
        std::int32_t MaxLength, bool DisplayTruncationMessage, const std::string& LookupTable,
        const std::string& LookupJoinField, bool LookupUseOuterJoin, bool PlusProperty,
        std::shared_ptr<::MOXLookupFields> MOXLookupFields, const std::string& sKey = {});
};

/*
 * Builds a property from the arguments and appends it under sKey; fields with no argument keep
 * their defaults.
 */
#include "MOXProperties.h"

std::shared_ptr<MOXProperty>
MOXProperties::Add(bool ReadOnly, bool AddToClass, bool Nullable, const std::string& FieldName,
                   const std::string& FieldDataType, bool FieldIsIdentityCol, const std::string& PropertyName,
                   const std::string& DataType, const std::string& Scope, bool DefaultProperty,
                   const std::string& AttributeDescription, bool PropertyGet, bool PropertyLetSet,
                   bool EnforceMaxLength, std::int32_t MaxLength, bool DisplayTruncationMessage,
                   const std::string& LookupTable, const std::string& LookupJoinField,
                   bool LookupUseOuterJoin, bool PlusProperty,
                   std::shared_ptr<::MOXLookupFields> MOXLookupFields, const std::string& sKey) {
    auto property = std::make_shared<MOXProperty>();
    property->ReadOnly = ReadOnly;
    property->AddToClass = AddToClass;
    // The parameter Nullable lands in FieldAllowsNull; AllowPropertyToBeNull stays false.
    property->FieldAllowsNull = Nullable;
    property->FieldName = FieldName;
    property->FieldDataType = FieldDataType;
    property->FieldIsIdentityCol = FieldIsIdentityCol;
    property->PropertyName = PropertyName;
    property->DataType = DataType;
    property->Scope = Scope;
    property->DefaultProperty = DefaultProperty;
    property->AttributeDescription = AttributeDescription;
    property->PropertyGet = PropertyGet;
    property->PropertyLetSet = PropertyLetSet;
    property->EnforceMaxLength = EnforceMaxLength;
    property->MaxLength = MaxLength;
    property->DisplayTruncationMessage = DisplayTruncationMessage;
    property->LookupTable = LookupTable;
    property->LookupJoinField = LookupJoinField;
    property->LookupUseOuterJoin = LookupUseOuterJoin;
    property->PlusProperty = PlusProperty;
    // The caller's lookup list is stored itself and shared with the caller, not copied.
    property->SetMOXLookupFields(std::move(MOXLookupFields));
    // The result of TryAppend is not checked. Example: with "Name" already held, Count stays the
    // same, LastIndex becomes "Name", and Item("Name") still gives the earlier property, not the
    // one returned here.
    members_.TryAppend(property, sKey);
    NoteKey(sKey);
    return property;
}

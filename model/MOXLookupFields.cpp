/*
 * Creates a lookup field from its column name, data type and property name, then appends it under
 * sKey. FieldAlias and FieldReference stay empty, and a key already held raises from Append.
 */
#include "MOXLookupFields.h"

std::shared_ptr<MOXLookupField> MOXLookupFields::Add(const std::string& FieldName,
                                                     const std::string& FieldDataType,
                                                     const std::string& PropertyName,
                                                     const std::string& sKey) {
    auto field = std::make_shared<MOXLookupField>();
    field->FieldName = FieldName;
    field->FieldDataType = FieldDataType;
    field->PropertyName = PropertyName;
    fields_.Append(field, sKey);
    return field;
}

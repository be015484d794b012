#pragma once

#include "MOXLookupFields.h"

#include <cstdint>
#include <memory>
#include <string>

// One property of a generated class: the field it comes from, its
// declaration, its length and format rules and an optional lookup join.
class MOXProperty {
public:
    // The texts come first and the flags after them, each in the same groups:
    // flags between texts would each take a word of padding, and a project
    // holds thousands of properties.

    // Source field; FieldName is empty for a property that no field backs.
    std::string FieldName;
    std::string FieldDataType; // display name of the data-source type
    // Declaration.
    std::string PropertyName; // key in MOXProperties and name in the class's MOXMembers
    std::string DataType;
    std::string Scope; // "Public", "Private" or "Friend"
    std::string AttributeDescription;
    // Formatting of the generated Get and Let.
    std::string FormatStringOnGet;
    std::string FormatStringOnLet;
    // Lookup join; LookupTable is empty for none.
    std::string LookupTable;
    std::string LookupJoinField;
    // Working fields of the code writers; never stored or copied.
    std::string FieldReference;
    std::string FieldAlias;

    // Source field.
    bool FieldIsIdentityCol = false;
    bool FieldAllowsNull = false;
    bool AddToClass = false; // part of the generated class
    // Declaration.
    bool PropertyGet = false;
    bool PropertyLetSet = false;
    bool DefaultProperty = false;
    bool AllowPropertyToBeNull = false;
    bool ReadOnly = false; // the property belongs to a class made from a view
    // Length rule of the generated Let.
    bool EnforceMaxLength = false;
    bool DisplayTruncationMessage = false;
    std::int32_t MaxLength = 0;
    // Formatting.
    bool FormatOnGet = false;
    bool FormatOnLet = false;
    // Lookup join.
    bool LookupUseOuterJoin = false;

    bool PlusProperty = false; // taken from the built-in catalogue
    bool Include = false;      // working field of the code writers; never stored or copied

    // The lookup fields: created empty on first read while none is held (most
    // properties never have any); setting stores the given list itself
    // (shared), or none.
    std::shared_ptr<::MOXLookupFields> MOXLookupFields() const;
    void SetMOXLookupFields(std::shared_ptr<::MOXLookupFields> list) { lookupFields_ = std::move(list); }

    // A new property with every field the data file stores and copies of the
    // lookup fields (names and types, keyed by PropertyName); the working
    // fields stay empty.
    std::shared_ptr<MOXProperty> Clone() const;

    // Copies the same onto the target, whose lookup fields are replaced by
    // the copies; the target's working fields keep their values.
    void CopyMeTo(MOXProperty& target) const;

private:
    mutable std::shared_ptr<::MOXLookupFields> lookupFields_;
};

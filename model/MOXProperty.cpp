/*
 * Copies properties in two ways that share one field list: Clone fills a new property, and
 * CopyMeTo overwrites an existing one in place. Both copy the stored fields through
 * CopyStoredFields and rebuild the lookup fields as new objects. These objects carry only
 * PropertyName, FieldName and FieldDataType and are added back through AddExisting under
 * PropertyName.
 */
#include "MOXProperty.h"

#include "ChildList.h"

#include <vector>

namespace {

// This is the only list of copied fields, so a new stored field left out here is dropped by both
// Clone and CopyMeTo. FieldReference, FieldAlias and Include are not copied.
void CopyStoredFields(const MOXProperty& from, MOXProperty& to) {
    to.FieldName = from.FieldName;
    to.FieldDataType = from.FieldDataType;
    to.FieldIsIdentityCol = from.FieldIsIdentityCol;
    to.FieldAllowsNull = from.FieldAllowsNull;
    to.AddToClass = from.AddToClass;
    to.PropertyName = from.PropertyName;
    to.DataType = from.DataType;
    to.Scope = from.Scope;
    to.PropertyGet = from.PropertyGet;
    to.PropertyLetSet = from.PropertyLetSet;
    to.DefaultProperty = from.DefaultProperty;
    to.AttributeDescription = from.AttributeDescription;
    to.AllowPropertyToBeNull = from.AllowPropertyToBeNull;
    to.ReadOnly = from.ReadOnly;
    to.EnforceMaxLength = from.EnforceMaxLength;
    to.MaxLength = from.MaxLength;
    to.DisplayTruncationMessage = from.DisplayTruncationMessage;
    to.FormatOnGet = from.FormatOnGet;
    to.FormatStringOnGet = from.FormatStringOnGet;
    to.FormatOnLet = from.FormatOnLet;
    to.FormatStringOnLet = from.FormatStringOnLet;
    to.LookupTable = from.LookupTable;
    to.LookupJoinField = from.LookupJoinField;
    to.LookupUseOuterJoin = from.LookupUseOuterJoin;
    to.PlusProperty = from.PlusProperty;
}

// New lookup fields carrying the names and types of the given list's fields.
std::vector<std::shared_ptr<MOXLookupField>> CopiesOf(const MOXLookupFields* fields) {
    std::vector<std::shared_ptr<MOXLookupField>> copies;
    // A null list gives no copies and does not create a list on the source.
    if (fields == nullptr) {
        return copies;
    }
    for (const auto& field : *fields) {
        auto copy = std::make_shared<MOXLookupField>();
        copy->PropertyName = field->PropertyName;
        copy->FieldName = field->FieldName;
        copy->FieldDataType = field->FieldDataType;
        copies.push_back(std::move(copy));
    }
    return copies;
}

// A copy whose key is already held is left out without notice.
void AppendCopies(MOXLookupFields& list, const std::vector<std::shared_ptr<MOXLookupField>>& copies) {
    for (const auto& copy : copies) {
        list.AddExisting(copy, copy->PropertyName);
    }
}

} // namespace

std::shared_ptr<::MOXLookupFields> MOXProperty::MOXLookupFields() const {
    return HeldOrCreated(lookupFields_);
}

std::shared_ptr<MOXProperty> MOXProperty::Clone() const {
    auto copy = std::make_shared<MOXProperty>();
    CopyStoredFields(*this, *copy);
    // Calling MOXLookupFields on the copy creates its list even when this property holds none, so
    // the clone ends up with an empty list rather than none.
    AppendCopies(*copy->MOXLookupFields(), CopiesOf(lookupFields_.get()));
    return copy;
}

void MOXProperty::CopyMeTo(MOXProperty& target) const {
    // Copies are taken before the target's list is emptied, which may be this
    // property's own list.
    const auto copies = CopiesOf(lookupFields_.get());
    CopyStoredFields(*this, target);
    // The target's list may be shared with other holders through SetMOXLookupFields, and clearing
    // it empties it for all of them.
    target.MOXLookupFields()->Clear();
    AppendCopies(*target.MOXLookupFields(), copies);
}

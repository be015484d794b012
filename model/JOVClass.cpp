/*
 * Holds one class of the model and makes deep copies of it. The seven lists are created on first
 * read through HeldOrCreated. Clone copies the scalar settings, then rebuilds each list entry by
 * entry through the target list's Add or AddCopy, giving every nested list a fresh container so
 * the copy shares no list with the source.
 */
#include "JOVClass.h"

#include "ChildList.h"

#include <string>

namespace {

void CopyRelationships(const MOXRelationships& from, MOXRelationships& to, const ProgramContext& context) {
    for (const auto& relationship : from) {
        // Relationships are keyed by KeyName and their columns by ColumnName. A null result from
        // Add is taken to mean the key is already held.
        auto copy = to.Add(relationship->KeyName, relationship->ParentTableName,
                           std::make_shared<Columns>(context), relationship->KeyName);
        if (!copy) {
            throw DuplicateKeyError(); // a key name held twice
        }
        for (const auto& column : *relationship->Columns()) {
            copy->Columns()->Add(column->ColumnName, column->ColumnDataType, column->JoinColumnName,
                                 column->ColumnName);
        }
    }
}

void CopyEnumerations(const MOXEnumerations& from, MOXEnumerations& to) {
    for (const auto& enumeration : from) {
        // Enumerations are keyed by EnumName and their values by VariableName.
        auto copy = to.Add(enumeration->EnumName, enumeration->EnumName);
        for (const auto& value : *enumeration->EnumValues()) {
            copy->EnumValues()->Add(value->VariableName, value->Value, value->VariableName);
        }
    }
}

// Keys are held under their type in decimal whatever key the source used,
// and their columns without keys.
void CopyKeys(const MOXKeys& from, MOXKeys& to, const ProgramContext& context) {
    for (const auto& key : from) {
        // The key is the type in decimal, so the copy holds only as many keys as there are
        // distinct types.
        auto copy = to.Add(key->KeyType, std::make_shared<MOXColumns>(context), std::to_string(key->KeyType));
        for (const auto& column : *key->MOXColumns()) {
            copy->MOXColumns()->Add(column->ColumnName, column->ColumnDataType, column->JoinColumnName);
        }
    }
}

void CopyMembers(const MOXMembers& from, MOXMembers& to) {
    for (const auto& member : from) {
        to.Add(member->MemberName, member->MemberName);
    }
}

void CopyProperties(const MOXProperties& from, MOXProperties& to) {
    for (const auto& p : from) {
        // The lookup fields get a new empty list here and are filled below, keyed by PropertyName.
        auto copy = to.Add(p->ReadOnly, p->AddToClass, p->FieldAllowsNull, p->FieldName, p->FieldDataType,
                           p->FieldIsIdentityCol, p->PropertyName, p->DataType, p->Scope, p->DefaultProperty,
                           p->AttributeDescription, p->PropertyGet, p->PropertyLetSet, p->EnforceMaxLength,
                           p->MaxLength, p->DisplayTruncationMessage, p->LookupTable, p->LookupJoinField,
                           p->LookupUseOuterJoin, p->PlusProperty, std::make_shared<MOXLookupFields>(),
                           p->PropertyName);
        // These five settings are not arguments of Add, so they are set on the new entry
        // afterwards.
        copy->AllowPropertyToBeNull = p->AllowPropertyToBeNull;
        copy->FormatOnGet = p->FormatOnGet;
        copy->FormatStringOnGet = p->FormatStringOnGet;
        copy->FormatOnLet = p->FormatOnLet;
        copy->FormatStringOnLet = p->FormatStringOnLet;
        for (const auto& field : *p->MOXLookupFields()) {
            copy->MOXLookupFields()->Add(field->FieldName, field->FieldDataType, field->PropertyName,
                                         field->PropertyName);
        }
    }
}

void CopyMethods(const MOXMethods& from, MOXMethods& to) {
    for (const auto& method : from) {
        auto copy = to.Add(method->MethodName, method->PlusMethod, std::make_shared<JOVArguments>(),
                           method->ReturnDataType, method->Scope, method->DefaultMethod, method->MethodName);
        copy->MethodIsSP = method->MethodIsSP;
        copy->SPReturnValuesOnly = method->SPReturnValuesOnly;
        // The stored procedure is cloned so that the two classes do not share it; a method without
        // one stays without one.
        copy->StoredProcedure = method->StoredProcedure ? method->StoredProcedure->Clone() : nullptr;
        for (const auto& argument : *method->Arguments()) {
            copy->Arguments()->AddCopy(*argument);
        }
    }
}

void CopyEvents(const MOXEvents& from, MOXEvents& to) {
    for (const auto& event : from) {
        auto copy = to.Add(event->EventName, std::make_shared<MOXEventParameters>(), event->PlusEvent,
                           event->EventName);
        for (const auto& parameter : *event->MOXEventParameters()) {
            copy->MOXEventParameters()->AddCopy(*parameter);
        }
    }
}

} // namespace

// Only a pointer to the context is kept, so the context must outlive the class and any clone made
// from it.
JOVClass::JOVClass(const ProgramContext& context) : context_(&context) {}

std::shared_ptr<::MOXProperties> JOVClass::MOXProperties() const {
    return HeldOrCreated(properties_);
}
std::shared_ptr<::MOXMethods> JOVClass::MOXMethods() const {
    return HeldOrCreated(methods_);
}
std::shared_ptr<::MOXEvents> JOVClass::MOXEvents() const {
    return HeldOrCreated(events_);
}
std::shared_ptr<::MOXKeys> JOVClass::MOXKeys() const {
    return HeldOrCreated(keys_, *context_);
}
std::shared_ptr<::MOXRelationships> JOVClass::MOXRelationships() const {
    return HeldOrCreated(relationships_, *context_);
}
std::shared_ptr<::MOXMembers> JOVClass::MOXMembers() const {
    return HeldOrCreated(members_, *context_);
}
std::shared_ptr<MOXEnumerations> JOVClass::Enumerations() const {
    return HeldOrCreated(enumerations_);
}

std::shared_ptr<JOVClass> JOVClass::Clone() const {
    auto copy = std::make_shared<JOVClass>(*context_);
    copy->ClassName = ClassName;
    copy->CollectionName = CollectionName;
    copy->CreateCollection = CreateCollection;
    copy->IncludeAddExisting = IncludeAddExisting;
    copy->IsDomainTable = IsDomainTable;
    copy->ParentClassName = ParentClassName;
    copy->TableName = TableName;
    copy->RetrieveByIdentityCol = RetrieveByIdentityCol;
    copy->RetrieveByPrimaryKey = RetrieveByPrimaryKey;
    copy->DeleteByIdentityColumn = DeleteByIdentityColumn;
    copy->DeleteByPrimaryKey = DeleteByPrimaryKey;
    copy->CollectionAddNewKey = CollectionAddNewKey;
    copy->ReadOnly = ReadOnly;
    copy->IsMTSRequiredClass = IsMTSRequiredClass;

    // Reading the source's lists through its getters creates and holds empty lists on the source
    // too. If an Add throws partway through, the copy is dropped and the error reaches the caller.
    CopyRelationships(*MOXRelationships(), *copy->MOXRelationships(), *context_);
    CopyEnumerations(*Enumerations(), *copy->Enumerations());
    CopyKeys(*MOXKeys(), *copy->MOXKeys(), *context_);
    CopyMembers(*MOXMembers(), *copy->MOXMembers());
    CopyProperties(*MOXProperties(), *copy->MOXProperties());
    CopyMethods(*MOXMethods(), *copy->MOXMethods());
    CopyEvents(*MOXEvents(), *copy->MOXEvents());
    return copy;
}

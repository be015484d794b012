/*
 * Field-by-field comparison helpers for the model tests, and a check that two classes share no
 * objects. Each ExpectSame function compares scalar fields with EXPECT, so every difference is
 * reported. It then walks child lists in order through ExpectSameEntries, nesting from class to
 * keys, relationships, properties, methods with their stored procedures, events, members and
 * enumerations. SCOPED_TRACE labels each failure with the entry's name. ExpectNothingShared
 * collects the address of every object reachable from one class and reports any that also appears
 * in the other, which is how the clone tests catch shallow copies.
 */
#include "ModelComparison.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Compares two lists entry by entry, in order.
template <class List, class Compare> void ExpectSameEntries(const List& a, const List& b, Compare compare) {
    // ASSERT returns from this helper only. On a count mismatch the walk below never steps y past
    // the end of b, and the caller's other checks still run.
    ASSERT_EQ(a.Count(), b.Count());
    auto y = b.begin();
    for (const auto& x : a) {
        // The lists hold pointers, so each element is dereferenced before comparing. x comes from
        // a's range-for, and y is stepped in lockstep with it.
        compare(*x, **y);
        ++y;
    }
}

void ExpectSameColumn(const MOXColumn& a, const MOXColumn& b) {
    EXPECT_EQ(a.ColumnName, b.ColumnName);
    EXPECT_EQ(a.ColumnDataType, b.ColumnDataType);
    EXPECT_EQ(a.JoinColumnName, b.JoinColumnName);
}

// Compares thirteen fields, including Variant ones such as NumericPrecision and Description, so a
// null Variant must stay null in the copy.
void ExpectSameSPParameter(const SPParameter& a, const SPParameter& b) {
    EXPECT_EQ(a.ParameterName, b.ParameterName);
    EXPECT_EQ(a.DataType, b.DataType);
    EXPECT_EQ(a.DataTypeNumber, b.DataTypeNumber);
    EXPECT_EQ(a.Direction, b.Direction);
    EXPECT_EQ(a.DefaultValue, b.DefaultValue);
    EXPECT_EQ(a.OrdianalPosition, b.OrdianalPosition);
    EXPECT_EQ(a.ParameterHasDefault, b.ParameterHasDefault);
    EXPECT_EQ(a.IsNullable, b.IsNullable);
    EXPECT_EQ(a.CharacterMaximumLength, b.CharacterMaximumLength);
    EXPECT_EQ(a.NumericPrecision, b.NumericPrecision);
    EXPECT_EQ(a.NumericScale, b.NumericScale);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.LocalDataTypeName, b.LocalDataTypeName);
}

// Every object reachable from a class: entries, child lists, records.
std::set<const void*> ObjectsOf(const JOVClass& c) {
    std::set<const void*> objects;
    // Takes any smart pointer and records its raw address. The set drops duplicates, so an object
    // reached twice counts once.
    auto note = [&objects](const auto& pointer) { objects.insert(pointer.get()); };
    // The seven child lists count as objects, not just their entries, so two classes that share an
    // empty list are still caught.
    note(c.MOXKeys());
    note(c.MOXRelationships());
    note(c.MOXProperties());
    note(c.MOXMethods());
    note(c.MOXEvents());
    note(c.MOXMembers());
    note(c.Enumerations());
    for (const auto& key : *c.MOXKeys()) {
        note(key);
        note(key->MOXColumns());
        for (const auto& column : *key->MOXColumns()) {
            note(column);
        }
    }
    for (const auto& relationship : *c.MOXRelationships()) {
        note(relationship);
        note(relationship->Columns());
        for (const auto& column : *relationship->Columns()) {
            note(column);
        }
    }
    for (const auto& property : *c.MOXProperties()) {
        note(property);
        note(property->MOXLookupFields());
        for (const auto& field : *property->MOXLookupFields()) {
            note(field);
        }
    }
    for (const auto& method : *c.MOXMethods()) {
        note(method);
        note(method->Arguments());
        for (const auto& argument : *method->Arguments()) {
            note(argument);
        }
        // A method without a stored procedure has a null pointer here. Guarding keeps a null
        // address out of the set, where it would match the other class's null and report false
        // sharing.
        if (method->StoredProcedure) {
            note(method->StoredProcedure);
            note(method->StoredProcedure->SPParameters());
            for (const auto& parameter : *method->StoredProcedure->SPParameters()) {
                note(parameter);
            }
        }
    }
    for (const auto& event : *c.MOXEvents()) {
        note(event);
        note(event->MOXEventParameters());
        for (const auto& parameter : *event->MOXEventParameters()) {
            note(parameter);
        }
    }
    // Members have no child list, so only the entries themselves are noted.
    for (const auto& member : *c.MOXMembers()) {
        note(member);
    }
    for (const auto& enumeration : *c.Enumerations()) {
        note(enumeration);
        note(enumeration->EnumValues());
        for (const auto& value : *enumeration->EnumValues()) {
            note(value);
        }
    }
    return objects;
}

} // namespace

void ExpectSameProperty(const MOXProperty& a, const MOXProperty& b) {
    // The trace names the property, so failures inside the nested lookup-field comparison point at
    // it.
    SCOPED_TRACE("property " + a.PropertyName);
    EXPECT_EQ(a.FieldName, b.FieldName);
    EXPECT_EQ(a.FieldDataType, b.FieldDataType);
    EXPECT_EQ(a.FieldIsIdentityCol, b.FieldIsIdentityCol);
    EXPECT_EQ(a.FieldAllowsNull, b.FieldAllowsNull);
    EXPECT_EQ(a.AddToClass, b.AddToClass);
    EXPECT_EQ(a.PropertyName, b.PropertyName);
    EXPECT_EQ(a.DataType, b.DataType);
    EXPECT_EQ(a.Scope, b.Scope);
    EXPECT_EQ(a.PropertyGet, b.PropertyGet);
    EXPECT_EQ(a.PropertyLetSet, b.PropertyLetSet);
    EXPECT_EQ(a.DefaultProperty, b.DefaultProperty);
    EXPECT_EQ(a.AttributeDescription, b.AttributeDescription);
    EXPECT_EQ(a.AllowPropertyToBeNull, b.AllowPropertyToBeNull);
    EXPECT_EQ(a.ReadOnly, b.ReadOnly);
    EXPECT_EQ(a.EnforceMaxLength, b.EnforceMaxLength);
    EXPECT_EQ(a.MaxLength, b.MaxLength);
    EXPECT_EQ(a.DisplayTruncationMessage, b.DisplayTruncationMessage);
    EXPECT_EQ(a.FormatOnGet, b.FormatOnGet);
    EXPECT_EQ(a.FormatStringOnGet, b.FormatStringOnGet);
    EXPECT_EQ(a.FormatOnLet, b.FormatOnLet);
    EXPECT_EQ(a.FormatStringOnLet, b.FormatStringOnLet);
    EXPECT_EQ(a.LookupTable, b.LookupTable);
    EXPECT_EQ(a.LookupJoinField, b.LookupJoinField);
    EXPECT_EQ(a.LookupUseOuterJoin, b.LookupUseOuterJoin);
    EXPECT_EQ(a.PlusProperty, b.PlusProperty);
    // Lookup fields are compared on these three fields only.
    ExpectSameEntries(*a.MOXLookupFields(), *b.MOXLookupFields(), [](const auto& x, const auto& y) {
        EXPECT_EQ(x.PropertyName, y.PropertyName);
        EXPECT_EQ(x.FieldName, y.FieldName);
        EXPECT_EQ(x.FieldDataType, y.FieldDataType);
    });
}

void ExpectSameParameter(const MOXParameter& a, const MOXParameter& b) {
    SCOPED_TRACE("parameter " + a.VariableName);
    EXPECT_EQ(a.VariableName, b.VariableName);
    EXPECT_EQ(a.ParameterDataType, b.ParameterDataType);
    EXPECT_EQ(a.ByValIndicator, b.ByValIndicator);
    EXPECT_EQ(a.OptionalIndicator, b.OptionalIndicator);
    EXPECT_EQ(a.DefaultValue, b.DefaultValue);
    EXPECT_EQ(a.IsArray, b.IsArray);
    EXPECT_EQ(a.Index, b.Index);
    EXPECT_EQ(a.ColumnName, b.ColumnName);
}

void ExpectSameStoredProcedure(const SP& a, const SP& b) {
    EXPECT_EQ(a.SPName, b.SPName);
    EXPECT_EQ(a.SPMethodName, b.SPMethodName);
    ExpectSameEntries(*a.SPParameters(), *b.SPParameters(), ExpectSameSPParameter);
}

void ExpectSameMethod(const MOXMethod& a, const MOXMethod& b) {
    SCOPED_TRACE("method " + a.MethodName);
    EXPECT_EQ(a.MethodName, b.MethodName);
    EXPECT_EQ(a.ReturnDataType, b.ReturnDataType);
    EXPECT_EQ(a.Scope, b.Scope);
    EXPECT_EQ(a.DefaultMethod, b.DefaultMethod);
    EXPECT_EQ(a.PlusMethod, b.PlusMethod);
    EXPECT_EQ(a.MethodIsSP, b.MethodIsSP);
    EXPECT_EQ(a.SPReturnValuesOnly, b.SPReturnValuesOnly);
    // When only one side has a procedure, ASSERT stops this helper before a null is dereferenced.
    // When both are null they match, and the procedure comparison is skipped.
    ASSERT_EQ(a.StoredProcedure == nullptr, b.StoredProcedure == nullptr);
    if (a.StoredProcedure) {
        ExpectSameStoredProcedure(*a.StoredProcedure, *b.StoredProcedure);
    }
    // Arguments are compared after the procedure, so a failed ASSERT above skips them too.
    ExpectSameEntries(*a.Arguments(), *b.Arguments(), ExpectSameParameter);
}

void ExpectSameEvent(const moxEvent& a, const moxEvent& b) {
    SCOPED_TRACE("event " + a.EventName);
    EXPECT_EQ(a.EventName, b.EventName);
    EXPECT_EQ(a.PlusEvent, b.PlusEvent);
    // Event parameters use the same comparison as method arguments, so ColumnName is checked here
    // as well.
    ExpectSameEntries(*a.MOXEventParameters(), *b.MOXEventParameters(), ExpectSameParameter);
}

void ExpectSameClass(const JOVClass& a, const JOVClass& b) {
    SCOPED_TRACE("class " + a.ClassName);
    EXPECT_EQ(a.ClassName, b.ClassName);
    EXPECT_EQ(a.TableName, b.TableName);
    EXPECT_EQ(a.ParentClassName, b.ParentClassName);
    EXPECT_EQ(a.IsDomainTable, b.IsDomainTable);
    EXPECT_EQ(a.CreateCollection, b.CreateCollection);
    EXPECT_EQ(a.CollectionName, b.CollectionName);
    EXPECT_EQ(a.IncludeAddExisting, b.IncludeAddExisting);
    EXPECT_EQ(a.CollectionAddNewKey, b.CollectionAddNewKey);
    EXPECT_EQ(a.RetrieveByPrimaryKey, b.RetrieveByPrimaryKey);
    EXPECT_EQ(a.RetrieveByIdentityCol, b.RetrieveByIdentityCol);
    EXPECT_EQ(a.DeleteByPrimaryKey, b.DeleteByPrimaryKey);
    EXPECT_EQ(a.DeleteByIdentityColumn, b.DeleteByIdentityColumn);
    EXPECT_EQ(a.ReadOnly, b.ReadOnly);
    EXPECT_EQ(a.IsMTSRequiredClass, b.IsMTSRequiredClass);
    // Keys compare on KeyType and then their columns. Relationships below compare on KeyName,
    // ParentTableName and their columns.
    ExpectSameEntries(*a.MOXKeys(), *b.MOXKeys(), [](const MOXKey& x, const MOXKey& y) {
        EXPECT_EQ(x.KeyType, y.KeyType);
        ExpectSameEntries(*x.MOXColumns(), *y.MOXColumns(), ExpectSameColumn);
    });
    ExpectSameEntries(*a.MOXRelationships(), *b.MOXRelationships(),
                      [](const MOXRelationship& x, const MOXRelationship& y) {
                          EXPECT_EQ(x.KeyName, y.KeyName);
                          EXPECT_EQ(x.ParentTableName, y.ParentTableName);
                          ExpectSameEntries(*x.Columns(), *y.Columns(), ExpectSameColumn);
                      });
    ExpectSameEntries(*a.MOXProperties(), *b.MOXProperties(), ExpectSameProperty);
    ExpectSameEntries(*a.MOXMethods(), *b.MOXMethods(), ExpectSameMethod);
    ExpectSameEntries(*a.MOXEvents(), *b.MOXEvents(), ExpectSameEvent);
    // Members compare by name only. Enumerations compare by name, then each value's name and value
    // in order.
    ExpectSameEntries(*a.MOXMembers(), *b.MOXMembers(),
                      [](const MOXMember& x, const MOXMember& y) { EXPECT_EQ(x.MemberName, y.MemberName); });
    ExpectSameEntries(*a.Enumerations(), *b.Enumerations(), [](const MOXEnum& x, const MOXEnum& y) {
        EXPECT_EQ(x.EnumName, y.EnumName);
        ExpectSameEntries(*x.EnumValues(), *y.EnumValues(), [](const MOXEnumValue& v, const MOXEnumValue& w) {
            EXPECT_EQ(v.VariableName, w.VariableName);
            EXPECT_EQ(v.Value, w.Value);
        });
    });
}

// Builds a's address set once and checks every object of b against it, giving one failure per
// shared object. Example: a clone that reuses the source's Arguments list fails once for the list
// and once for each argument in it.
void ExpectNothingShared(const JOVClass& a, const JOVClass& b) {
    const std::set<const void*> first = ObjectsOf(a);
    for (const void* object : ObjectsOf(b)) {
        EXPECT_EQ(first.count(object), 0u);
    }
}

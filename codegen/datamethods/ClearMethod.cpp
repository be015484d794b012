/*
 * Writes the generated Clear sub, which puts each member of a class back to the empty value of its
 * type, lookup members included, replaces every child collection with a new one and resets the key
 * copies. ResetMember chooses between a plain assignment and Set by asking DefaultValueLiteral for
 * the type's literal. When the project tracks property changes, WriteClearPropertyTracking follows
 * in the same outputs: it lowers the change flags and, on request, walks the child collections so
 * that each child lowers its own.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"

namespace {

// The lines that give a member the empty value of its type. A member of the
// plain type Object is only released: no object of that type can be created.
void ResetMember(CodeLines& lines, const std::string& member, const std::string& type) {
    const std::string value = CodeGeneration::DefaultValueLiteral(CodeGeneration::TypeOrVariant(type));
    // A type with a literal gets a plain assignment: a Long member becomes "<member> = 0", and an
    // untyped one, taken as Variant, gets Null; every other type comes back as "Object" and takes
    // the Set lines below.
    if (value != "Object") {
        lines.Body(1, member + " = " + value);
        return;
    }
    lines.Body(1, "Set " + member + " = Nothing");
    // A class type such as Customer is released and then recreated with New Customer, so after
    // Clear the member holds a fresh object rather than Nothing.
    if (type != "Object") {
        lines.Body(1, "Set " + member + " = New " + type);
    }
}

} // namespace

void CodeGeneration::WriteClearMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes) {
    CodeLines lines(Outputs);
    lines.Header("Public Sub Clear()", "PlusMethod");
    for (const auto& property : *Class.MOXProperties()) {
        if (!property->AddToClass) {
            continue;
        }
        ResetMember(lines, PropertyMemberName(*property), property->DataType);
        for (const auto& lookup : *property->MOXLookupFields()) {
            ResetMember(lines, LookupMemberName(*lookup), lookup->FieldDataType);
        }
    }
    for (const auto& child : ChildClasses(Class, Classes)) {
        const std::string member = ChildCollectionMemberName(*child);
        lines.Body(1, "Set " + member + " = Nothing");
        lines.Body(1, "Set " + member + " = New " + child->CollectionName);
    }
    // An object-typed key copy cannot take the marker "Object" as a value, so it is given Nothing
    // instead.
    for (const auto& property : KeyCopyProperties(Class)) {
        const std::string value = DefaultValueLiteral(TypeOrVariant(property->DataType));
        lines.Body(1, KeyCopyLine(*property, KeyCopyPrefix + property->PropertyName,
                                  value == "Object" ? "Nothing" : value));
    }
    lines.Closing("End Sub");

    if (Project().TrackPropertyChanges) {
        WriteClearPropertyTracking(Outputs, Class, Classes);
    }
}

void CodeGeneration::WriteClearPropertyTracking(MOXOutputs& Outputs, const JOVClass& Class,
                                                const JOVClasses& Classes) const {
    CodeLines lines(Outputs);
    const auto children = ChildClasses(Class, Classes);
    lines.Header("Friend Sub ClearPropertyTracking(Optional ByVal IncludeChildren as Boolean = False)",
                 "Sub");
    // The loop variables are declared before any statement, one per child class, for the For Each
    // loops further down.
    for (const auto& child : children) {
        lines.Body(1, "Dim q" + child->ClassName + " as " + child->ClassName);
    }
    for (const auto& property : *Class.MOXProperties()) {
        // Only properties with PropertyLetSet have their change flag lowered here.
        if (property->PropertyLetSet) {
            lines.Body(1, ChangeFlagName(property->PropertyName) + " = False");
        }
    }
    if (!children.empty()) {
        lines.Body(1, "If IncludeChildren then");
        for (const auto& child : children) {
            lines.Body(2, "For Each q" + child->ClassName + " in " + ChildCollectionMemberName(*child));
            lines.Body(3, "q" + child->ClassName + ".ClearPropertyTracking IncludeChildren");
            lines.Body(2, "Next");
        }
        lines.Body(1, "End If");
    }
    // The Boolean Modified member is reset only when the class has a property named Modified.
    if (Class.MOXProperties()->Item("Modified")) {
        lines.Body(1, VariablePrefix("Boolean") + "Modified = False");
    }
    lines.Closing("End Sub");
}

/*
 * Writes the generated Clone function, which makes a new object c and copies into it each member
 * that is added to the class, then the key copies through their setters. Each object in every
 * child collection is cloned in turn and added to c's matching collection with AddExisting. When
 * the class has a table, the clone is added under the same key text that the child's collection
 * uses, built by ChildKey from the clone's own properties.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "modules/ModuleHelpers.h"

namespace {

// Whether the copy takes the member with Set: every type without an empty
// value of its own, a property without a type being a Variant.
bool CopiesWithSet(const std::string& type) {
    // For example, a Date property has a literal and is copied with a plain assignment, while a
    // property of a class type gets "Object" here and is copied with Set.
    return CodeGeneration::DefaultValueLiteral(CodeGeneration::TypeOrVariant(type)) == "Object";
}

// The key under which a cloned child enters the copy's collection, the same
// text that the child's collection keys it by; empty when the child has none.
std::string ChildKey(const JOVClass& Child) {
    // Each key part becomes a quoted ":" joined with the clone's property, so every part reads
    // from New<Child> after its Clone has run.
    const auto piece = [clone = "New" + Child.ClassName](const MOXProperty& property) {
        return Globals::RestoreQuotes("`:` & " + clone + "." + property.PropertyName);
    };
    return CollectionKeyExpression(
        Child, [&](const MOXColumn&, const MOXProperty& property) { return piece(property); }, piece);
}

} // namespace

void CodeGeneration::WriteCloneMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes) {
    CodeLines lines(Outputs);
    const auto children = ChildClasses(Class, Classes);
    lines.Header("Public Function Clone() as " + Class.ClassName, "PlusMethod");
    lines.Body(1, "Dim c as New " + Class.ClassName);
    for (const auto& child : children) {
        lines.Body(1, "Dim a" + child->ClassName + " as " + child->ClassName);
        lines.Body(1, "Dim New" + child->ClassName + " as " + child->ClassName);
    }
    lines.Body(0, "");

    for (const auto& property : *Class.MOXProperties()) {
        if (!property->AddToClass) {
            continue;
        }
        const std::string copy = "c." + property->PropertyName + " = " + PropertyMemberName(*property);
        // An object-typed property is copied by reference with Set, and its lookup fields are then
        // skipped by the continue.
        if (CopiesWithSet(property->DataType)) {
            lines.Body(1, "Set " + copy);
            continue;
        }
        lines.Body(1, copy);
        for (const auto& lookup : *property->MOXLookupFields()) {
            lines.Body(1, "c." + lookup->PropertyName + " = " + LookupMemberName(*lookup));
        }
    }
    for (const auto& property : KeyCopyProperties(Class)) {
        lines.Body(1, KeyCopyLine(*property, "c." + KeySetterPrefix + property->PropertyName,
                                  KeyCopyPrefix + property->PropertyName));
    }

    for (const auto& child : children) {
        const std::string& name = child->ClassName;
        lines.Body(1, "For Each a" + name + " in " + ChildCollectionMemberName(*child));
        lines.Body(2, "Set New" + name + " = Nothing");
        lines.Body(2, "Set New" + name + " = New " + name);
        // The object created on the line above is replaced at once by the clone of the source
        // child.
        lines.Body(2, "Set New" + name + " = a" + name + ".Clone");
        // A class without a table adds its clones without a key.
        const std::string key = Class.TableName.empty() ? "" : ChildKey(*child);
        lines.Body(2, "c." + child->CollectionName + ".AddExisting New" + name +
                          (key.empty() ? "" : ", " + key));
        lines.Body(1, "Next");
    }
    lines.Body(1, "Set Clone = c");
    lines.Closing("End Function");
}

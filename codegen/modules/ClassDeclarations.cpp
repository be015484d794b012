/*
 * Writes the member declarations of one generated class into a new outputs list. The order is
 * events, then each property's members, then the class's own collection, key copies and child
 * collections. The names come from the generator's naming methods, so they match the names that
 * the property procedures use.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "ParametersByIndex.h"

namespace {

// Member declarations are not indented.
void Declare(CodeLines& lines, const std::string& name, const std::string& type) {
    lines.Body(0, "Private " + name + " as " + type);
}

} // namespace

MOXOutputs CodeGeneration::WriteClassDeclarations(const JOVClass& Class, const JOVClasses& Classes) const {
    MOXOutputs outputs = NewOutputs();
    CodeLines lines(outputs);

    for (const auto& event : *Class.MOXEvents()) {
        // PlusEvent chooses only the icon of the line, not its text.
        lines.Body(0,
                   "Public Event " + event->EventName + ParenthesisedParameters(*event->MOXEventParameters()),
                   event->PlusEvent ? "PlusEvent" : "Event");
    }

    for (const auto& property : *Class.MOXProperties()) {
        // For each property the order is its value member, its change flag, then its lookup
        // members.
        if (property->AddToClass) {
            Declare(lines, PropertyMemberName(*property), TypeOrVariant(property->DataType));
        }
        // The change flag depends on PlusProperty and the project setting, not on AddToClass. A
        // tracked property that is not added to the class still gets a flag.
        if (Project().TrackPropertyChanges && !property->PlusProperty) {
            Declare(lines, ChangeFlagName(property->PropertyName), "Boolean");
        }
        for (const auto& lookup : *property->MOXLookupFields()) {
            Declare(lines, LookupMemberName(*lookup), TypeOrVariant(lookup->FieldDataType));
        }
    }

    // Only a class without a parent declares its own collection. The member is named with the
    // Object prefix and typed by the collection's class name.
    if (Class.ParentClassName.empty() && Class.CreateCollection) {
        Declare(lines, VariablePrefix("Object") + Class.CollectionName, Class.CollectionName);
    }

    for (const auto& property : KeyCopyProperties(Class)) {
        Declare(lines, KeyCopyPrefix + property->PropertyName, TypeOrVariant(property->DataType));
    }

    // Each child collection member is declared with the child's collection class as its type.
    for (const auto& child : ChildClasses(Class, Classes)) {
        Declare(lines, ChildCollectionMemberName(*child), child->CollectionName);
    }
    return outputs;
}

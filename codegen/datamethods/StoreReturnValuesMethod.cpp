#include "DirectiveLines.h"

#include "Globals.h"

namespace {

// The properties whose returned values the child copies: its first identity
// property, then for each column of a relationship to the parent, which a
// propagation fills, the first property that maps it.
std::vector<std::shared_ptr<MOXProperty>> ReturnedProperties(const DirectiveLines& directive,
                                                             const JOVClass& Class) {
    std::vector<std::shared_ptr<MOXProperty>> properties;
    const auto identities = directive.IdentityProperties();
    if (!identities.empty()) {
        properties.push_back(identities.front());
    }
    for (const auto& relationship : directive.ParentRelationships()) {
        for (const auto& column : *relationship->Columns()) {
            for (const auto& property : *Class.MOXProperties()) {
                if (property->AddToClass && property->FieldName == column->ColumnName) {
                    properties.push_back(property);
                    break;
                }
            }
        }
    }
    return properties;
}

} // namespace

void CodeGeneration::WriteStoreReturnValuesMethod(MOXOutputs& Outputs, const JOVClass& Class,
                                                  const JOVClasses& Classes) {
    CodeLines lines(Outputs);
    const DirectiveLines directive(*this, lines, Class, Classes);
    lines.Header("Friend Sub StoreReturnValues(ByVal ParentModificationKey As String, "
                 "ByVal ChildModificationKey As String)",
                 "Sub");
    directive.WriteDeclarations(true);

    lines.Body(1, "Set RetModification = Directives.getElementsByTagName(ParentModificationKey & "
                  "ChildModificationKey)");
    lines.Body(1, "If RetModification.Length > 0 Then");
    lines.Body(2, "If RetModification(0).ChildNodes.length > 0 Then");
    lines.Body(3, "Set RetFields = RetModification(0).childNodes(0).childNodes 'Fields");
    directive.WriteReturnedValues(3, ReturnedProperties(directive, Class));
    lines.Body(2, "End If");
    lines.Body(1, "End If");
    lines.Body(0, "");

    if (Class.RetrieveByPrimaryKey) {
        directive.WriteKeyCopies(1);
        lines.Body(0, "");
    }
    // The children are numbered as Add and Update sent them, before any of
    // them leaves its collection.
    directive.WriteStoreReturnValuesCalls();
    directive.WriteRemovalLoops();
    lines.Closing("End Sub");
}

void CodeGeneration::WriteAddAndStoreReturnValues(MOXOutputs& Outputs, const JOVClass& Class,
                                                  const JOVClasses& Classes) {
    WriteAddMethod(Outputs, Class, Classes);
    if (WriteTest() && !Class.ParentClassName.empty()) {
        WriteStoreReturnValuesMethod(Outputs, Class, Classes);
    }
}

void CodeGeneration::WriteUpdateAndStoreReturnValues(MOXOutputs& Outputs, const JOVClass& Class,
                                                     const JOVClasses& Classes) {
    WriteUpdateMethod(Outputs, Class, Classes);
    // The parent's Update calls StoreReturnValues also of a child class that
    // has no Add to write it.
    if (WriteTest() && !Class.ParentClassName.empty() && !DirectiveLines::HasBuiltInMethod(Class, "Add")) {
        WriteStoreReturnValuesMethod(Outputs, Class, Classes);
    }
}

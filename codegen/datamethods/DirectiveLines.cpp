/*
 * Provides the generated-line pieces that the Component Services forms of Add, Update and
 * StoreReturnValues assemble. The constructor works out the child classes, the relationships to
 * the parent and whether the class is top-level once, and every writer appends to the shared
 * CodeLines. The generated lines depend on one another's variables: WriteRoot sets Modifications
 * before WriteModificationElement adds to it, the field lines fill Field, which WriteIdentityLine
 * marks next, and WriteExecution fills RetModification, which the reply-reading lines use.
 * WriteRemovalLoops needs the Count declared by WriteDeclarations(true).
 */
#include "DirectiveLines.h"

#include "../modules/ModuleHelpers.h"
#include "Globals.h"
#include "MOXProject.h"
#include "names/GeneratedText.h"

namespace {

// A Deleted property is what both the Count declaration and the removal loops check for.
bool HasDeletedProperty(const JOVClass& Class) {
    return Class.MOXProperties()->Item("Deleted") != nullptr;
}

} // namespace

// The generator, the lines and the classes are held by reference and must outlive this object; the
// children and relationships are stored as copied lists.
DirectiveLines::DirectiveLines(const CodeGeneration& generator, CodeLines& lines, const JOVClass& Class,
                               const JOVClasses& Classes)
    : generator_(generator), lines_(lines), class_(Class), classes_(Classes),
      children_(generator.ChildClasses(Class, Classes)),
      parentRelationships_(generator.ParentRelationships(Class, Classes)),
      topLevel_(Class.ParentClassName.empty()) {}

std::vector<std::shared_ptr<MOXProperty>> DirectiveLines::IdentityProperties() const {
    std::vector<std::shared_ptr<MOXProperty>> properties;
    for (const auto& property : *class_.MOXProperties()) {
        if (property->AddToClass && property->FieldIsIdentityCol) {
            properties.push_back(property);
        }
    }
    return properties;
}

bool DirectiveLines::IsRelationshipColumn(const MOXProperty& Property) const {
    for (const auto& relationship : parentRelationships_) {
        for (const auto& column : *relationship->Columns()) {
            // A property counts when its field is the child-side column of any relationship to the
            // parent.
            if (column->ColumnName == Property.FieldName) {
                return true;
            }
        }
    }
    return false;
}

bool DirectiveLines::HasField(const MOXProperty& Property) {
    return Property.AddToClass && !Property.FieldName.empty();
}

bool DirectiveLines::HasBuiltInMethod(const JOVClass& Class, const std::string& MethodName) {
    const auto method = Class.MOXMethods()->Item(MethodName);
    // PlusMethod marks a method as one the dispatcher writes itself.
    return method && method->PlusMethod && method->MethodName == MethodName;
}

void DirectiveLines::WriteNewDocument() const {
    // Only a top-level object starts a fresh document; a child appends to the one its parent
    // built.
    if (topLevel_) {
        lines_.Body(0, "");
        lines_.Body(1, "Set Directives = Nothing");
        lines_.Body(1, "Set Directives = New DOMDocument");
    }
}

std::string DirectiveLines::ChildHeader(const std::string& Method) const {
    return std::string(generator_.Project().DoNotExposeChildrenMethods ? "Friend" : "Public") + " Function " +
           Method +
           "(ByVal ParentModificationKey as String, ByVal ChildModificationKey as String, "
           "ByVal FullModificationKey as String) as Boolean";
}

void DirectiveLines::Quoted(int Levels, const std::string& Text) const {
    lines_.Body(Levels, Globals::RestoreQuotes(Text));
}

void DirectiveLines::WriteDeclarations(bool WithCount) const {
    // Count is declared once even when several children have a Deleted property.
    if (WithCount) {
        for (const auto& child : children_) {
            if (HasDeletedProperty(*child)) {
                lines_.Body(1, "Dim Count as Long");
                break;
            }
        }
    }
    for (const auto& child : children_) {
        lines_.Body(1, "Dim q" + child->ClassName + " as " + child->ClassName);
    }
    if (!children_.empty()) {
        // One KeyCounter serves every child loop; each loop resets it to 0.
        lines_.Body(1, "Dim KeyCounter as Long");
    }
}

void DirectiveLines::WriteRoot(const std::string& Operation, bool OperationTwice) const {
    // The OP attribute line is built once so that it can be written a second time.
    const std::string operation =
        "xmlAssist.AddAttribute `OP`, `" + Operation + "`, Directives.documentElement";
    lines_.Body(1, "Set XMLAssist.Document = Directives");
    // The document is reloaded with an empty root element before any attribute is added.
    Quoted(1, "Directives.LoadXML `<JOVCP></JOVCP>`");
    Quoted(1, "xmlAssist.AddAttribute `CON`, gConnectionString, Directives.documentElement");
    Quoted(1, operation);
    if (generator_.Project().LogTransactions) {
        Quoted(1, "xmlAssist.AddAttribute `LogToDB`, gLogToDatabase, Directives.documentElement");
        Quoted(1, "xmlAssist.AddAttribute `LogToTable`, gLogToTable, Directives.documentElement");
        Quoted(1, "xmlAssist.AddAttribute `User`, gCurrentUser, Directives.documentElement");
    }
    if (OperationTwice) {
        Quoted(1, operation);
    }
    Quoted(1, "Set Modifications = xmlAssist.AddElement(`Mods`, Directives.documentElement)");
    lines_.Body(0, "");
}

void DirectiveLines::WriteModificationElement() const {
    // For example, a top-level Order writes the element "Order"; its second OrderLine child writes
    // ParentModificationKey & ChildModificationKey, that is "Order" & "OrderLine1", giving
    // OrderOrderLine1.
    const std::string name = topLevel_ ? "`" + VbLiteralText(class_.ClassName) + "`"
                                       : "ParentModificationKey & ChildModificationKey";
    Quoted(1, "Set Modification = xmlAssist.AddElement(" + name + ", Modifications)");
}

void DirectiveLines::WriteTableAttribute() const {
    Quoted(1, "xmlAssist.AddAttribute `Table`, `" + VbLiteralText(class_.TableName) + "`, Modification");
}

void DirectiveLines::WriteTableHasIDAttribute() const {
    // The attribute is "1" when any property in the class is an identity column, else "0".
    Quoted(1, "xmlAssist.AddAttribute `TableHasID`, `" +
                  std::string(IdentityProperties().empty() ? "0" : "1") + "`, Modification");
}

void DirectiveLines::WriteFieldLine(int Levels, const MOXProperty& Property, bool Conditional) const {
    const std::string& field = Property.FieldName;
    // The executor takes the column's name from the directive and quotes it
    // itself; brackets around a name with a blank are its own to remove.
    const std::string column = VbLiteralText(Bracketed(field));
    const std::string line = "Set Field = xmlAssist.AddElement(`" + VbLiteralText(Property.PropertyName) +
                             "`, Fields) : xmlAssist.AddAttribute `F`, `" + column +
                             "`, Field : xmlAssist.AddAttribute `V`, " +
                             generator_.PropertyMemberName(Property) + ", Field";
    // Conditional, the whole field line becomes one "If <flag> Then ..." line, so an unchanged
    // property sends no field.
    Quoted(Levels, Conditional ? ConditionalLine(Property, line) : line);
}

void DirectiveLines::WriteIdentityLine(int Levels, const MOXProperty& Property, bool Conditional) const {
    // A property that is not an identity column writes nothing.
    if (!Property.FieldIsIdentityCol) {
        return;
    }
    const std::string line = "xmlAssist.AddAttribute `IsID`, `1`, Field";
    Quoted(Levels, Conditional ? ConditionalLine(Property, line) : line);
}

std::string DirectiveLines::ConditionalLine(const MOXProperty& Property, const std::string& Line) const {
    return "If " + generator_.ChangeFlagName(Property.PropertyName) + " Then " + Line;
}

bool DirectiveLines::SentUnderChangeFlag(const MOXProperty& Property) const {
    return generator_.Project().TrackPropertyChanges && !IsRelationshipColumn(Property);
}

void DirectiveLines::WriteSentFieldLine(int Levels, const MOXProperty& Property) const {
    WriteFieldLine(Levels, Property, SentUnderChangeFlag(Property));
}

std::shared_ptr<MOXProperty> DirectiveLines::ParentProperty(const MOXRelationship& Relationship,
                                                            const MOXColumn& Column) const {
    for (const auto& candidate : classes_) {
        // The parent is found by table name; the first matching class with a property on the join
        // column wins.
        if (candidate->TableName != Relationship.ParentTableName) {
            continue;
        }
        for (const auto& property : *candidate->MOXProperties()) {
            if (property->AddToClass && property->FieldName == Column.JoinColumnName) {
                return property;
            }
        }
    }
    return nullptr;
}

void DirectiveLines::WritePropagations(PropagationNumbering Numbering) const {
    Quoted(1, "Set Propogations = xmlAssist.AddElement(`Propogations`, Modification)");
    int number = 0;
    for (const auto& relationship : parentRelationships_) {
        for (const auto& column : *relationship->Columns()) {
            for (const auto& property : *class_.MOXProperties()) {
                if (!property->AddToClass || property->FieldName != column->ColumnName) {
                    continue;
                }
                // Elements are named P0, P1 and so on, counted by number.
                Quoted(1, "Set Propogation = xmlAssist.AddElement(`P" + std::to_string(number) +
                              "`, Propogations)");
                Quoted(1, "xmlAssist.AddAttribute `IDParentMod`, FullModificationKey, Propogation");
                Quoted(1,
                       "xmlAssist.AddAttribute `ChildField`, `" + property->PropertyName + "` ,Propogation");
                // Without the parent's field the element stays without one,
                // and the next matching property tries again.
                if (const auto parent = ParentProperty(*relationship, *column)) {
                    Quoted(1, "xmlAssist.AddAttribute `ParentField`, `" + parent->PropertyName +
                                  "`,Propogation");
                    // Example with columns A and B, where only A has a parent field:
                    // ReuseUnmatched writes A as P0 and B as P1, and the next column again uses
                    // P1; ByColumn writes P0 and P1 and moves on to P2.
                    if (Numbering == PropagationNumbering::ReuseUnmatched) {
                        ++number;
                    }
                    // The break stops at the first property that found its parent field;
                    // properties without one each write an element of their own under the same
                    // name.
                    break;
                }
            }
            // ByColumn counts even a column that no property maps to, leaving a gap in the names.
            if (Numbering == PropagationNumbering::ByColumn) {
                ++number;
            }
        }
    }
}

void DirectiveLines::WriteChildCalls(const std::string& Method, bool OnlyChildrenWithIt) const {
    for (const auto& child : children_) {
        if (OnlyChildrenWithIt && !HasBuiltInMethod(*child, Method)) {
            continue;
        }
        // The counter turns a child's position into its key, e.g. OrderLine0 and OrderLine1.
        const std::string childKey = "`" + child->ClassName + "` & KeyCounter";
        // A child here passes its own ChildModificationKey down as the grandchild's parent key,
        // and its full element name as FullModificationKey; a top-level object passes its class
        // name for both.
        const std::string keys =
            topLevel_
                ? "`" + class_.ClassName + "`, " + childKey + ", `" + class_.ClassName + "`"
                : "ChildModificationKey , " + childKey + ", ParentModificationKey & ChildModificationKey";
        const std::string variable = "q" + child->ClassName;
        lines_.Body(1, "KeyCounter = 0");
        lines_.Body(1, "For Each " + variable + " in " + generator_.ChildCollectionMemberName(*child));
        Quoted(2, variable + "." + Method + " " + keys);
        lines_.Body(2, "KeyCounter = KeyCounter + 1");
        lines_.Body(1, "Next");
    }
}

void DirectiveLines::WriteStoreReturnValuesCalls(bool OnlyChildrenWithAdd) const {
    for (const auto& child : children_) {
        if (OnlyChildrenWithAdd && !HasBuiltInMethod(*child, "Add")) {
            continue;
        }
        const std::string parentKey =
            topLevel_ ? "`" + VbLiteralText(class_.ClassName) + "`" : "ChildModificationKey";
        const std::string variable = "q" + child->ClassName;
        lines_.Body(1, "KeyCounter = 0");
        lines_.Body(1, "For Each " + variable + " in " + generator_.ChildCollectionMemberName(*child));
        Quoted(2, variable + ".StoreReturnValues " + parentKey + ", `" + child->ClassName + "` & KeyCounter");
        lines_.Body(2, "KeyCounter = KeyCounter + 1");
        lines_.Body(1, "Next");
    }
}

void DirectiveLines::WriteDebugSave() const {
    if (generator_.Context().Debug) {
        lines_.Body(0, "");
        // The doubled backslash in the C++ text is written as a single backslash in the VB path.
        Quoted(1, "Directives.Save App.Path & `\\Directives.xml`");
    }
}

void DirectiveLines::WriteExecution() const {
    lines_.Body(1, "msg = ComponentServices.ExecuteDirectives(Directives.xml)");
    // A reply that does not start with <JOVRET is raised as error 1000, with the reply as the
    // description.
    Quoted(1, "If Left$(msg, 7) <> `<JOVRET` Then");
    Quoted(2, "Err.Raise 1000, `Component Services Error`, msg");
    lines_.Body(1, "End If");
    lines_.Body(1, "Directives.loadXML msg");
    // Every element named after this class in the reply is collected.
    Quoted(1, "Set RetModification = Directives.getElementsByTagName(`" + class_.ClassName + "`)");
}

void DirectiveLines::WriteReturnedValues(int Levels,
                                         const std::vector<std::shared_ptr<MOXProperty>>& Properties) const {
    lines_.Body(Levels, "For Each RetField In RetFields");
    // Each returned element is matched to a property by its name; a name with no Case is ignored.
    lines_.Body(Levels + 1, "Select Case RetField.baseName");
    for (const auto& property : Properties) {
        Quoted(Levels + 1, "Case `" + property->PropertyName + "`");
        Quoted(Levels + 2, generator_.PropertyMemberName(*property) + " = RetField.Attributes(0).nodeValue");
    }
    lines_.Body(Levels + 1, "End Select");
    lines_.Body(Levels, "Next");
}

void DirectiveLines::WriteKeyCopies(int Levels) const {
    generator_.WriteKeyCopies(lines_, class_, Levels);
}

// The global qualifier calls the free function below rather than this member.
void DirectiveLines::WriteRemovalLoops() const {
    ::WriteRemovalLoops(generator_, lines_, children_);
}

void WriteRemovalLoops(const CodeGeneration& Generator, CodeLines& Lines,
                       const std::vector<std::shared_ptr<JOVClass>>& Children) {
    int loop = 0;
    for (const auto& child : Children) {
        if (!HasDeletedProperty(*child)) {
            continue;
        }
        // The labels are numbered from 1 for each child class with a Deleted property, which keeps
        // them apart within one method.
        const std::string label = "BeginAgain" + std::to_string(++loop);
        const std::string collection = Generator.ChildCollectionMemberName(*child);
        Lines.Body(0, label + ":");
        Lines.Body(1, "For Count = 1 to " + collection + ".Count");
        Lines.Body(2, "If " + collection + "(Count).Deleted = True Then");
        // Remove shifts the later items down and lowers Count, while the For bound was fixed on
        // entry, so the loop restarts from its label after each removal.
        Lines.Body(3, collection + ".Remove Count");
        Lines.Body(3, "Goto " + label);
        Lines.Body(2, "End If");
        Lines.Body(1, "Next");
    }
}

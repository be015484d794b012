/*
 * Builds the Visual Basic text of a class's collection module as three separate outputs: the
 * private declarations, the public properties and the methods. Each writer opens a fresh
 * MOXOutputs and appends lines through CodeLines. The caller assembles the module from the three
 * results. An empty ParentClassName marks a top-level class, whose collection gets only Friend
 * Remove, Clear and AddExisting; a child class's collection also gets a public Add and a
 * RetrieveRelated. All three writers read CollectionAddNewKey, because the declared LastNewKey
 * variable, its property and the keyed-add assignments only work together.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "ModuleHelpers.h"
#include "names/GeneratedText.h"

#include <set>

namespace {

// An Add head longer than this is written as continuation lines.
constexpr std::size_t LongestAddHead = 1000;

// A class with no parent name is top level. The collection writers use this to pick Friend or
// Public scope and to stop before Add.
bool IsTopLevel(const JOVClass& Class) {
    return Class.ParentClassName.empty();
}

// RecordAdded belongs to child collections only.
bool RaisesRecordAdded(const JOVClass& Class) {
    // A top-level class never declares or raises the event here, even when its event list holds
    // RecordAdded.
    return !IsTopLevel(Class) && Class.MOXEvents()->Item("RecordAdded") != nullptr;
}

// The object a collection procedure takes: "a" + the class name.
std::string ItemArgument(const JOVClass& Class) {
    return "a" + Class.ClassName;
}

// The text under which the generated code keys an item in the collection.
std::string KeyLine(const JOVClass& Class) {
    const auto piece = [item = ItemArgument(Class)](const MOXProperty& property) {
        return Globals::RestoreQuotes("`:` & " + item + "." + property.PropertyName);
    };
    // The identity piece ignores the column and uses the same colon-and-property text. For a class
    // Order keyed by OrderID and LineNo, the key becomes `":" & aOrder.OrderID & ":" &
    // aOrder.LineNo`.
    const std::string key = CollectionKeyExpression(
        Class, [&](const MOXColumn&, const MOXProperty& property) { return piece(property); }, piece);
    if (!key.empty()) {
        return "Key = " + key;
    }
    // With RetrieveByIdentityCol and no key text, the generated Key body is only a comment, so the
    // Visual Basic function returns an empty String.
    if (Class.RetrieveByIdentityCol) {
        return "'This collection is indexed using the identity column, not a key value";
    }
    // In any other keyless case, the generated Key shows a message box at run time that names the
    // table.
    return Globals::RestoreQuotes("Msgbox `NO PRIMARY KEY HAS BEEN DEFINED FOR THE " +
                                  VbLiteralText(Class.TableName) + " TABLE IN VERIMOND.`");
}

// The names of the properties that map a column of a relationship.
std::set<std::string> RelationshipPropertyNames(const JOVClass& Class) {
    std::set<std::string> names;
    // Every column of every relationship is turned into the name of the property that maps it.
    for (const auto& relationship : *Class.MOXRelationships()) {
        for (const auto& column : *relationship->Columns()) {
            names.insert(CodeGeneration::PropertyNameForField(column->ColumnName, Class));
        }
    }
    names.erase(std::string());
    return names;
}

// The properties that Add takes as arguments, in list order.
std::vector<std::shared_ptr<MOXProperty>> AddArguments(const JOVClass& Class) {
    // Properties that map relationship columns are left out of Add's argument list.
    const std::set<std::string> relationshipProperties = RelationshipPropertyNames(Class);
    std::vector<std::shared_ptr<MOXProperty>> arguments;
    for (const auto& property : *Class.MOXProperties()) {
        // A property becomes an Add argument only when it is not a PlusProperty, is writable, is
        // added to the class and has a Let or Set.
        if (!property->PlusProperty && !property->ReadOnly && property->AddToClass &&
            property->PropertyLetSet && !relationshipProperties.contains(property->PropertyName)) {
            arguments.push_back(property);
        }
    }
    return arguments;
}

void WriteAssignment(CodeLines& lines, const MOXProperty& property) {
    const std::string& name = property.PropertyName;
    // Value types get a plain assignment. Any other type, Variant included, gets a run-time
    // IsObject test on the new member's property, so the generated code uses Set only when that
    // property holds an object.
    if (!CodeGeneration::IsObjectTypeName(property.DataType)) {
        lines.Body(1, "objNewMember." + name + " = " + name);
        return;
    }
    lines.Body(1, "If IsObject(objNewMember." + name + ") Then");
    lines.Body(2, "Set objNewMember." + name + " = " + name);
    lines.Body(1, "Else");
    lines.Body(2, "objNewMember." + name + " = " + name);
    lines.Body(1, "End If");
}

} // namespace

MOXOutputs CodeGeneration::WriteCollectionDeclarations(const JOVClass& Class, const JOVClasses&) const {
    MOXOutputs outputs = NewOutputs();
    CodeLines lines(outputs);
    // mcol is the backing Collection for Item, Count, Add and Clear. Visual Basic names are not
    // case-sensitive, so the mCol used elsewhere is the same variable.
    lines.Body(0, "Private mcol as Collection");
    // This variable is declared only with CollectionAddNewKey; the LastNewKey property and the
    // keyed add branches read or set it.
    if (Class.CollectionAddNewKey) {
        lines.Body(0, "Private " + VariablePrefix("String") + "LastNewKey as String");
    }
    if (RaisesRecordAdded(Class)) {
        lines.Body(0,
                   "Public Event RecordAdded(ByRef " + ItemArgument(Class) + " as " + Class.ClassName + ")");
    }
    return outputs;
}

MOXOutputs CodeGeneration::WriteCollectionProperties(const JOVClass& Class, const JOVClasses&) const {
    MOXOutputs outputs = NewOutputs();
    CodeLines lines(outputs);
    const std::string& name = Class.ClassName;

    // The generated Item ignores the error raised for a missing index or key and returns Nothing
    // instead.
    lines.Header("Public Property Get Item(vntIndexKey As Variant) As " + name, "Property");
    // VB_UserMemId = 0 makes Item the default member, so coll(key) behaves like coll.Item(key).
    lines.Hidden("Attribute Item.VB_UserMemId = 0");
    lines.Body(1, "On Error Resume Next");
    lines.Body(1, "Set Item = mCol(vntIndexKey)");
    lines.Body(1, "If Err.Number <> 0 then");
    lines.Body(2, "Set Item = Nothing");
    lines.Body(1, "End If");
    lines.Closing("End Property");

    lines.Header("Public Function Key(ByRef " + ItemArgument(Class) + " as " + name + ") as String",
                 "Function");
    lines.Body(1, KeyLine(Class));
    lines.Closing("End Function");

    lines.Header("Public Property Get Count() As Long", "Property");
    lines.Body(1, "Count = mCol.Count");
    lines.Closing("End Property");

    lines.Header("Public Property Get NewEnum() As IUnknown", "Property");
    // UserMemId -4 marks NewEnum as the enumerator that For Each calls, and the member flag hides
    // it from the object browser.
    lines.Hidden("Attribute NewEnum.VB_UserMemId = -4");
    lines.Hidden(Globals::RestoreQuotes("Attribute NewEnum.VB_MemberFlags = `40`"));
    lines.Body(1, "Set NewEnum = mCol.[_NewEnum]");
    lines.Closing("End Property");

    if (Class.CollectionAddNewKey) {
        lines.Header("Public Property Get LastNewKey() As String", "Property");
        lines.Body(1, "LastNewKey = " + VariablePrefix("String") + "LastNewKey");
        lines.Closing("End Property");
    }
    return outputs;
}

MOXOutputs CodeGeneration::WriteCollectionMethods(const JOVClass& Class, const JOVClasses& Classes) {
    MOXOutputs outputs = NewOutputs();
    CodeLines lines(outputs);
    const std::string& name = Class.ClassName;
    const std::string item = ItemArgument(Class);
    // Top-level collections expose their mutators as Friend, so only code in the same project can
    // call them.
    const std::string scope = IsTopLevel(Class) ? "Friend" : "Public";
    // This assignment is written only inside keyed add branches, so an add without a key leaves
    // LastNewKey at its previous value.
    const std::string lastNewKey = VariablePrefix("String") + "LastNewKey = sKey";

    lines.Header("Private Sub Class_Initialize()", "Sub");
    lines.Body(1, "Set mCol = New Collection");
    lines.Closing("End Sub");
    lines.Header("Private Sub Class_Terminate()", "Sub");
    lines.Body(1, "Set mCol = Nothing");
    lines.Closing("End Sub");

    lines.Header(scope + " Sub Remove(vntIndexKey As Variant)", "Sub");
    lines.Body(1, "mCol.Remove vntIndexKey");
    lines.Closing("End Sub");
    lines.Header(scope + " Sub Clear()", "Sub");
    lines.Body(1, "Set mCol = Nothing");
    lines.Body(1, "Set mCol = New Collection");
    lines.Closing("End Sub");

    // AddExisting is written for every top-level collection, and for a child collection only with
    // IncludeAddExisting.
    if (IsTopLevel(Class) || Class.IncludeAddExisting) {
        lines.Header(scope + " Function AddExisting(" + item + " as " + name +
                         ", Optional sKey as String) as Boolean",
                     "PlusMethod");
        // Any failure of mcol.Add, such as a duplicate key, jumps to the handler, which returns
        // False instead of raising the error.
        lines.Body(1, "On Error Goto errAddExisting");
        lines.Body(1, "If Len(sKey) = 0 Then");
        lines.Body(2, "mCol.Add " + item);
        lines.Body(1, "Else");
        lines.Body(2, "mCol.Add " + item + ", sKey");
        if (Class.CollectionAddNewKey) {
            lines.Body(2, lastNewKey);
        }
        lines.Body(1, "End If");
        lines.Body(1, "AddExisting = True");
        if (RaisesRecordAdded(Class)) {
            lines.Body(1, "RaiseEvent RecordAdded(" + item + ")");
        }
        lines.Body(1, "Exit Function");
        lines.Body(0, "errAddExisting:");
        lines.Body(1, "AddExisting = False");
        lines.Closing("End Function");
    }
    // Top-level collections stop here and get neither Add nor RetrieveRelated.
    if (IsTopLevel(Class)) {
        return outputs;
    }

    const auto arguments = AddArguments(Class);
    std::string argumentList;
    for (const auto& property : arguments) {
        argumentList +=
            property->PropertyName + " as " + CodeGeneration::TypeOrVariant(property->DataType) + ", ";
    }
    const std::string head = "Public Function Add(" + argumentList + "Optional sKey as String) as " + name;
    // A head of up to 1000 characters is written as one header. A longer head, caused by many Add
    // arguments, goes through SplitLongLine as continuation lines in the header colour.
    if (head.size() <= LongestAddHead) {
        lines.Header(head, "Function");
    } else {
        SplitLongLine(head, outputs, true, outputs.Colours().PreviewPaneHeaderTextColor, "Function", name);
    }
    lines.Body(1, "Dim objNewMember As " + name);
    lines.Body(1, "Set objNewMember = New " + name);
    // Each argument is copied into the new member in argument-list order.
    for (const auto& property : arguments) {
        WriteAssignment(lines, *property);
    }
    lines.Body(1, "If Len(sKey) = 0 Then");
    lines.Body(2, "mCol.Add objNewMember");
    lines.Body(1, "Else");
    lines.Body(2, "mCol.Add objNewMember, sKey");
    if (Class.CollectionAddNewKey) {
        lines.Body(2, lastNewKey);
    }
    lines.Body(1, "End If");
    lines.Body(1, "Set Add = objNewMember");
    // Add checks the event list directly, unlike AddExisting. Only child classes reach this point,
    // so the result matches RaisesRecordAdded.
    if (Class.MOXEvents()->Item("RecordAdded")) {
        lines.Body(1, "RaiseEvent RecordAdded(objNewMember)");
    }
    // This releases only the local reference; the collection and the caller still hold the object.
    lines.Body(1, "Set objNewMember = Nothing");
    lines.Closing("End Function");

    // RetrieveRelated is appended to the same outputs, after Add.
    GenerateRetrieveRelatedMethod(outputs, Class, Classes);
    return outputs;
}

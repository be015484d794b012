/*
 * Writes the hidden file-format and attribute lines that open a generated class module or its
 * collection module, ending with Option Explicit. Both headers share one start block, which adds
 * four extra lines for Visual Basic 6.0 projects. Each header then adds relation marks. A class
 * lists each child collection as Member0, Member1 and so on, while a collection names its item
 * class as both Collection and Member0. The Top_Level mark and the creatable flag both depend on
 * whether the class has a parent.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"

namespace {

// The project's VBVersion for Visual Basic 6.0 output.
constexpr std::int32_t VisualBasic6 = 0;

// The file-format block from "VERSION 1.0 CLASS" to "END", the module's name
// and the attributes every generated module carries up to its instancing.
void WriteModuleStart(CodeLines& lines, std::int32_t vbVersion, const std::string& moduleName,
                      bool creatable) {
    lines.Hidden("VERSION 1.0 CLASS");
    lines.Hidden("BEGIN");
    lines.Hidden("  MultiUse = -1  'True");
    // Only VBVersion 0 writes the four extra properties of the newer format.
    if (vbVersion == VisualBasic6) {
        lines.Hidden("  Persistable = 0  'NotPersistable");
        lines.Hidden("  DataBindingBehavior = 0  'vbNone");
        lines.Hidden("  DataSourceBehavior = 0   'vbNone");
        lines.Hidden("  MTSTransactionMode = 0   'NotAnMTSObject");
    }
    lines.Hidden("END");
    lines.Hidden(Globals::RestoreQuotes("Attribute VB_Name = `" + moduleName + "`"));
    lines.Hidden("Attribute VB_GlobalNameSpace = False");
    lines.Hidden(creatable ? "Attribute VB_Creatable = True" : "Attribute VB_Creatable = False");
    lines.Hidden("Attribute VB_PredeclaredId = False");
    lines.Hidden("Attribute VB_Exposed = True");
    lines.Hidden(Globals::RestoreQuotes("Attribute VB_Ext_KEY = `SavedWithClassBuilder`, `Yes`"));
    lines.Hidden(Globals::RestoreQuotes("Attribute VB_Ext_KEY = `SavedWithClassBuilder6`, `Yes`"));
}

void WriteTopLevel(CodeLines& lines, const JOVClass& Class) {
    lines.Hidden(Globals::RestoreQuotes(Class.ParentClassName.empty()
                                            ? "Attribute VB_Ext_KEY = `Top_Level`, `Yes`"
                                            : "Attribute VB_Ext_KEY = `Top_Level`, `No`"));
}

// A relation line of the module's class-builder marks: a blank before the
// comma and none after it.
std::string RelationLine(const std::string& key, const std::string& value) {
    return Globals::RestoreQuotes("Attribute VB_Ext_KEY = `" + key + "` ,`" + value + "`");
}

bool IsCreatable(const JOVClass& Class) {
    const bool hasClone = Class.MOXMethods()->Item("Clone") != nullptr;
    // A top-level class is creatable only when it has a Clone method.
    if (Class.ParentClassName.empty()) {
        return hasClone;
    }
    // A child class is creatable when its collection has AddExisting and is created, or when it
    // has Clone. For example, IncludeAddExisting true, CreateCollection false and no Clone give
    // False.
    return (Class.IncludeAddExisting && Class.CreateCollection) || hasClone;
}

} // namespace

MOXOutputs CodeGeneration::WriteClassHeader(const JOVClass& Class, const JOVClasses& Classes) const {
    MOXOutputs outputs = NewOutputs();
    CodeLines lines(outputs);
    WriteModuleStart(lines, Project().VBVersion, Class.ClassName, IsCreatable(Class));
    lines.Hidden(Globals::RestoreQuotes("Attribute VB_Ext_KEY = `GeneratedByQuessant` ,`Yes`"));
    WriteTopLevel(lines, Class);
    // Member numbers start at 0 and follow the order that ChildClasses returns.
    int member = 0;
    for (const auto& child : ChildClasses(Class, Classes)) {
        lines.Hidden(RelationLine("Member" + std::to_string(member++), child->CollectionName));
    }
    lines.Closing("Option Explicit");
    return outputs;
}

MOXOutputs CodeGeneration::WriteCollectionHeader(const JOVClass& Class, const JOVClasses&) const {
    MOXOutputs outputs = NewOutputs();
    CodeLines lines(outputs);
    // The collection module takes the collection's name and is creatable only for a top-level
    // class.
    WriteModuleStart(lines, Project().VBVersion, Class.CollectionName, Class.ParentClassName.empty());
    lines.Hidden(Globals::RestoreQuotes("Attribute VB_Ext_KEY = `GeneratedByQuessant`, `Yes`"));
    lines.Hidden(RelationLine("Collection", Class.ClassName));
    lines.Hidden(RelationLine("Member0", Class.ClassName));
    WriteTopLevel(lines, Class);
    lines.Closing("Option Explicit");
    return outputs;
}

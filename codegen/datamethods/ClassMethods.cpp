/*
 * Writes every method of a generated class into a fresh MOXOutputs: optional Class_Initialize and
 * Class_Terminate, then each method in list order. Built-in methods go by exact name to their
 * CodeGeneration writers, stored-procedure methods to SPVBSourceCode and the rest to stubs. A
 * first pass adds Clear when a built-in method needs it and the class lacks it; because it is
 * appended, Clear is written last. The warning helpers let a method writer leave a compilable
 * comment and a run warning in place of a method.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"

#include <array>
#include <string_view>

namespace {

using MethodWriter = void (CodeGeneration::*)(MOXOutputs&, const JOVClass&, const JOVClasses&);

// A built-in method is written by its name, compared exactly.
struct BuiltInMethod {
    std::string_view MethodName;
    MethodWriter Write;
};

} // namespace

MOXOutputs CodeGeneration::WriteClassMethods(const JOVClass& Class, const JOVClasses& Classes) {
    MOXOutputs outputs = NewOutputs();
    // A child class without a collection name gets only a run warning; its methods are still
    // written.
    if (!Class.ParentClassName.empty() && !HasCollectionName(Class)) {
        AddRunWarning("The class " + Class.ClassName + " has no collection name, so its parent class " +
                      Class.ParentClassName + " does not hold its objects.");
    }
    // Skipped only when the class list is empty; otherwise both subs are written even when they
    // have no body lines.
    if (Classes.Count() > 0) {
        WriteClassInitializeAndTerminate(outputs, Class, Classes);
    }
    // A Clear that a method needs joins the end of the list before any method
    // is written: every writing of the class, the first one too, puts it last.
    const auto methods = Class.MOXMethods();
    // Count is taken before the loop, so a Clear appended by EnsureClearMethod is not scanned
    // here, and Clear itself never asks for one.
    const long count = methods->Count();
    for (long position = 1; position <= count; ++position) {
        const auto method = methods->Item(position);
        if (method->PlusMethod && CallsClear(Class, method->MethodName)) {
            EnsureClearMethod(Class, method->MethodName);
        }
    }
    // Count is re-read on each pass, so the appended Clear is reached and written after all the
    // other methods.
    for (long position = 1; position <= methods->Count(); ++position) {
        const auto method = methods->Item(position);
        if (method->PlusMethod) {
            WriteBuiltInMethod(outputs, Class, Classes, *method);
        } else if (method->MethodIsSP) {
            // A stored-procedure method must carry its procedure; a null one raises rather than
            // writing nothing.
            if (!method->StoredProcedure) {
                RaiseObjectNotSet("CodeGeneration");
            }
            SPVBSourceCode(*method->StoredProcedure, Class, outputs);
        } else {
            WriteUserMethodStub(outputs, *method);
        }
    }
    return outputs;
}

void CodeGeneration::WriteClassInitializeAndTerminate(MOXOutputs& Outputs, const JOVClass& Class,
                                                      const JOVClasses& Classes) const {
    CodeLines lines(Outputs);
    const auto children = ChildClasses(Class, Classes);
    lines.Header("Private Sub Class_Initialize()", "Sub");
    for (const auto& child : children) {
        lines.Body(1, "Set " + ChildCollectionMemberName(*child) + " = New " + child->CollectionName);
    }
    if (Class.MOXProperties()->Item("FormatProperties")) {
        lines.Body(1, VariablePrefix("Boolean") + "FormatProperties = True");
    }
    lines.Closing("End Sub");
    lines.Header("Private Sub Class_Terminate()", "Sub");
    for (const auto& child : children) {
        lines.Body(1, "Set " + ChildCollectionMemberName(*child) + " = Nothing");
    }
    lines.Closing("End Sub");
}

void CodeGeneration::WriteBuiltInMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes,
                                        const MOXMethod& Method) {
    // In the order in which the names are compared.
    static constexpr std::array<BuiltInMethod, 11> builtIns{{
        {"AddAttribute", &CodeGeneration::WriteAddAttributeMethod},
        {"AddElement", &CodeGeneration::WriteAddElementMethod},
        {"Add", &CodeGeneration::WriteAddAndStoreReturnValues},
        {"Update", &CodeGeneration::WriteUpdateAndStoreReturnValues},
        {"Delete", &CodeGeneration::WriteDeleteMethod},
        {"Retrieve", &CodeGeneration::WriteRetrieveMethod},
        {"Clear", &CodeGeneration::WriteClearMethod},
        {"Clone", &CodeGeneration::WriteCloneMethod},
        {"RetrieveListToTreeView", &CodeGeneration::WriteRetrieveListToTreeViewMethod},
        {"RetrieveList", &CodeGeneration::WriteRetrieveListMethod},
        {"RetrieveIdentity", &CodeGeneration::WriteRetrieveIdentityMethod},
    }};
    for (const BuiltInMethod& builtIn : builtIns) {
        if (Method.MethodName != builtIn.MethodName) {
            continue;
        }
        (this->*builtIn.Write)(Outputs, Class, Classes);
        return;
    }
}

bool CodeGeneration::CallsClear(const JOVClass& Class, const std::string& MethodName) const {
    // Delete and Retrieve need Clear in every class; RetrieveIdentity needs it only when
    // WritesRetrieveIdentity says so.
    if (MethodName == "Delete" || MethodName == "Retrieve") {
        return true;
    }
    if (MethodName == "RetrieveIdentity") {
        return WritesRetrieveIdentity(Class);
    }
    // A top-level Add ends with ClearPropertyTracking, which comes with Clear.
    return MethodName == "Add" && Class.ParentClassName.empty() && Project().TrackPropertyChanges;
}

void CodeGeneration::EnsureClearMethod(const JOVClass& Class, const std::string& MethodName) {
    // An existing Clear method ends the check, so after the first addition later callers return
    // here.
    if (Class.MOXMethods()->Item("Clear")) {
        return;
    }
    const std::string method = "The " + MethodName + " Method requires the clear method";
    // A second member of that name would not compile.
    if (Class.MOXMembers()->Item("Clear")) {
        AddRunWarning(method + ", but the class already has a member named Clear.");
        return;
    }
    AddDesignedRunWarning(method + " which was not included in the class definition. It has been added.");
    // The method is appended to the end of the list and the matching member is recorded: the same
    // pair the two checks above look for.
    Class.MOXMethods()->Add("Clear", true, nullptr, "", "Public", false, "Clear");
    Class.MOXMembers()->Add("Clear", "Clear");
}

void CodeGeneration::WriteNoUsableKeyWarning(MOXOutputs& Outputs, const JOVClass& Class,
                                             const std::string& Method) {
    WriteMethodNotWritten(Outputs, Class, Method, "no key column or identity column identifies its row.");
}

void CodeGeneration::WriteMethodNotWritten(MOXOutputs& Outputs, const JOVClass& Class,
                                           const std::string& Method, const std::string& Reason) {
    // Example: method Update on class Order with the no-key reason gives "The Update Method of the
    // class Order has not been written: no key column or identity column identifies its row."
    const std::string sentence =
        "The " + Method + " Method of the class " + Class.ClassName + " has not been written: " + Reason;
    // A comment, so that the module around it still compiles.
    CodeLines(Outputs).Warning("' " + sentence);
    AddRunWarning(sentence);
}

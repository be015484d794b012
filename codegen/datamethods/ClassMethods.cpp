#include "CodeGeneration.h"
#include "CodeLines.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "VbError.h"

#include <array>
#include <string_view>

namespace {

// The language's error for a reference that is not set.
constexpr long ObjectNotSet = 91;

using MethodWriter = void (CodeGeneration::*)(MOXOutputs&, const JOVClass&, const JOVClasses&);

// A built-in method is written by its name, compared exactly. Delete,
// Retrieve and RetrieveIdentity call the class's Clear, which the dispatcher
// adds when it is missing, with the warning given here. A slot whose writer is null writes
// nothing; its writer is not built yet.
struct BuiltInMethod {
    std::string_view MethodName;
    std::string_view ClearWarning;
    MethodWriter Write;
};

constexpr std::string_view DeleteNeedsClear = "The Delete Method requires the clear method which was not "
                                              "included in the class definition. It has been added.";
constexpr std::string_view RetrieveNeedsClear = "The Retrieve Method requires the clear method which was not "
                                                "included in the class definition. It has been added.";
constexpr std::string_view RetrieveIdentityNeedsClear =
    "The RetrieveIdentity Method requires the clear method which was not included in the class definition. "
    "It has been added.";

} // namespace

MOXOutputs CodeGeneration::WriteClassMethods(const JOVClass& Class, const JOVClasses& Classes) {
    MOXOutputs outputs = NewOutputs();
    if (Classes.Count() > 0) {
        WriteClassInitializeAndTerminate(outputs, Class, Classes);
    }
    // A Clear added during the walk joins the end of the list; it is written
    // where it is added, so the walk stops at the methods it started with.
    const auto methods = Class.MOXMethods();
    const long count = methods->Count();
    for (long position = 1; position <= count; ++position) {
        const auto method = methods->Item(position);
        if (method->PlusMethod) {
            WriteBuiltInMethod(outputs, Class, Classes, *method);
        } else if (method->MethodIsSP) {
            if (!method->StoredProcedure) {
                throw VbError(ObjectNotSet, "Object variable or With block variable not set",
                              "CodeGeneration");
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
        {"AddAttribute", {}, &CodeGeneration::WriteAddAttributeMethod},
        {"AddElement", {}, &CodeGeneration::WriteAddElementMethod},
        {"Add", {}, &CodeGeneration::WriteAddAndStoreReturnValues},
        {"Update", {}, &CodeGeneration::WriteUpdateAndStoreReturnValues},
        {"Delete", DeleteNeedsClear, &CodeGeneration::WriteDeleteMethod},
        {"Retrieve", RetrieveNeedsClear, &CodeGeneration::WriteRetrieveMethod},
        {"Clear", {}, &CodeGeneration::WriteClearMethod},
        {"Clone", {}, &CodeGeneration::WriteCloneMethod},
        {"RetrieveListToTreeView", {}, &CodeGeneration::WriteRetrieveListToTreeViewMethod},
        {"RetrieveList", {}, &CodeGeneration::WriteRetrieveListMethod},
        {"RetrieveIdentity", RetrieveIdentityNeedsClear, &CodeGeneration::WriteRetrieveIdentityMethod},
    }};
    for (const BuiltInMethod& builtIn : builtIns) {
        if (Method.MethodName != builtIn.MethodName) {
            continue;
        }
        if (!builtIn.ClearWarning.empty()) {
            EnsureClearMethod(Outputs, Class, Classes, std::string(builtIn.ClearWarning));
        }
        if (builtIn.Write) {
            (this->*builtIn.Write)(Outputs, Class, Classes);
        }
        return;
    }
}

void CodeGeneration::EnsureClearMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes,
                                       const std::string& Warning) {
    if (Class.MOXMethods()->Item("Clear")) {
        return;
    }
    RunWarnings += Warning;
    Class.MOXMethods()->Add("Clear", true, nullptr, "", "Public", false, "Clear");
    Class.MOXMembers()->Add("Clear", "Clear");
    WriteClearMethod(Outputs, Class, Classes);
}

void CodeGeneration::WriteNoUsableKeyWarning(MOXOutputs& Outputs, const JOVClass& Class,
                                             const std::string& Method) {
    const std::string sentence =
        "The " + Method + " Method of the class " + Class.ClassName +
        " has not been written: no key column or identity column identifies its row.";
    CodeLines(Outputs).Warning(sentence);
    RunWarnings += sentence;
}

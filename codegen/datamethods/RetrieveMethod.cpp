#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "ParameterList.h"
#include "VbError.h"
#include "modules/ModuleHelpers.h"

#include <string_view>

namespace {

// A column of the class's own table, under its alias a.
std::string ColumnReference(const std::string& column) {
    return NeedsBrackets(column) ? "a.[" + column + "]" : "a." + column;
}

// The piece of the key condition that an argument adds: from the first column
// of the searched keys that the argument stands for; none when no column is.
std::string ConditionSegment(const JOVClass& Class, const MOXParameter& Argument) {
    const bool byIdentity = Class.RetrieveByIdentityCol;
    for (const auto& key : *Class.MOXKeys()) {
        if (key->KeyType != (byIdentity ? 1 : 0)) {
            continue;
        }
        for (const auto& column : *key->MOXColumns()) {
            if (column->ColumnName != Argument.ColumnName) {
                continue;
            }
            const std::string reference = ColumnReference(column->ColumnName);
            if (byIdentity) {
                return reference + " = ` & " + Argument.VariableName + " ";
            }
            if (column->ColumnDataType == "String" || column->ColumnDataType == "Date") {
                return reference + " = '` & Replace(" + Argument.VariableName + ", `'`, `''`) & `' AND ";
            }
            return reference + " = ` & " + Argument.VariableName + " & ` AND ";
        }
    }
    return {};
}

// The condition without the joint its last segment ends with.
std::string TrimmedCondition(std::string condition) {
    if (condition.size() <= 2) {
        return condition;
    }
    if (condition.ends_with("& `' AND ")) {
        return condition.replace(condition.size() - 5, 5, "`");
    }
    if (condition.ends_with(" AND ")) {
        return condition.erase(condition.size() - 5);
    }
    return condition.erase(condition.size() - 1);
}

// Without a key argument the row is found by the class's identity property,
// the last one when there are several.
std::string IdentityCondition(const JOVClass& Class) {
    std::string condition;
    for (const auto& property : *Class.MOXProperties()) {
        if (property->FieldName.empty() || !property->FieldIsIdentityCol) {
            continue;
        }
        const bool vowel =
            std::string_view("AEIOUaeiou").find(property->FieldName.front()) != std::string::npos;
        const std::string article = vowel ? "an" : "a";
        const std::string field =
            NeedsBrackets(property->FieldName) ? "[" + property->FieldName + "]" : property->FieldName;
        condition = field + "= ` & " + article + property->PropertyName;
    }
    return condition;
}

// Writes the Retrieve function of one class.
class RetrieveWriter {
public:
    RetrieveWriter(CodeGeneration& generator, MOXOutputs& outputs, const JOVClass& Class,
                   const JOVClasses& Classes, const MOXMethod& method)
        : generator_(generator), outputs_(outputs), lines_(outputs), class_(Class), method_(method),
          children_(CodeGeneration::ChildClasses(Class, Classes)), classes_(Classes),
          services_(generator.ReadTest()), tracking_(generator.Project().TrackPropertyChanges) {}

    void Write() {
        ForEachByIndex(*method_.Arguments(), [this](const MOXParameter& argument) {
            condition_ += ConditionSegment(class_, argument);
        });
        condition_ = TrimmedCondition(condition_);
        if (condition_.empty()) {
            condition_ = IdentityCondition(class_);
        }
        if (condition_.empty()) {
            generator_.WriteNoUsableKeyWarning(outputs_, class_, "Retrieve");
            return;
        }
        frame_ = Frame();
        generator_.BeginMethodFrame(outputs_, frame_);
        WriteDeclarations();
        WriteQuery();
        WriteRead();
        WriteRow();
        WriteFound();
        generator_.EndMethodFrame(outputs_, class_, frame_);
    }

private:
    MethodFrame Frame() const {
        std::string arguments = ParenthesisedParameters(*method_.Arguments());
        if (!children_.empty()) {
            arguments.insert(arguments.size() - 1, std::string(arguments.size() > 2 ? ", " : "") +
                                                       "Optional ByVal RetrieveChildren as Boolean = True");
        }
        // A Retrieve stored without a return type returns the Boolean its body assigns.
        const std::string type = method_.ReturnDataType.empty() ? "Boolean" : method_.ReturnDataType;
        return {.Header = method_.Scope + " Function Retrieve" + arguments + " as " + type,
                .Label = "Retrieve",
                .Method = "Retrieve"};
    }

    void WriteDeclarations() {
        lines_.Body(0, "");
        lines_.Body(1, "Dim adoRS as New ADODB.Recordset");
        lines_.Body(1, "Dim SQL as String");
        if (services_) {
            lines_.Body(1, "Dim ErrorNumber as Long");
            lines_.Body(1, "Dim ErrorDescription as String");
        }
        generator_.WriteStartTiming(outputs_, 0);
        lines_.Body(0, "");
        lines_.Body(1, "Clear");
        if (tracking_) {
            lines_.Body(1, "ClearPropertyTracking");
        }
        lines_.Body(0, "");
    }

    void WriteQuery() {
        const std::string select = generator_.BuildLookupSelect(class_);
        const std::string selectLine = Globals::RestoreQuotes("SQL = `" + select + "`");
        if (select.size() <= LongestSelectLine) {
            lines_.Body(1, selectLine);
        } else {
            generator_.SplitLongLine(selectLine, outputs_, false, 0, "", class_.ClassName, "Retrieve");
        }
        lines_.Body(1, Globals::RestoreQuotes("SQL = SQL & ` WHERE " + condition_));
        lines_.Body(0, "");
    }

    void WriteRead() {
        if (services_) {
            lines_.Body(1, "Set adoRS = ComponentServices.Retrieve(gConnectionString, SQL, ErrorNumber, "
                           "ErrorDescription)");
            lines_.Body(1, "If ErrorNumber <> 0 Then");
            lines_.Body(2,
                        Globals::RestoreQuotes(
                            "Err.Raise ErrorNumber, `Component Services Retrieve Error`, ErrorDescription"));
            lines_.Body(1, "End If");
        } else {
            lines_.Body(1, "adoRS.Open SQL, adoCon, adOpenForwardOnly, adLockReadOnly");
        }
        lines_.Body(1, "");
    }

    void WriteRow() {
        lines_.Body(1, "With adoRS");
        lines_.Body(1, "If Not .EOF Then");
        generator_.WriteLoadFromRecordset(class_, outputs_);
        for (const auto& property : CodeGeneration::KeyCopyProperties(class_)) {
            lines_.Body(2, std::string(CodeGeneration::IsObjectTypeName(property->DataType) ? "SET " : "") +
                               generator_.KeyCopyPrefix + property->PropertyName + "=" +
                               generator_.PropertyMemberName(*property));
        }
        lines_.Body(1, "Else");
        lines_.Body(2, "Retrieve = False");
        generator_.WriteEndTiming(outputs_, class_, frame_, 2);
        lines_.Body(2, ".Close");
        lines_.Body(2, "Exit Function");
        lines_.Body(1, "End If");
        lines_.Body(1, ".Close");
        lines_.Body(1, "End With");
        lines_.Body(0, "");
    }

    void WriteFound() {
        if (class_.MOXProperties()->Item("Modified")) {
            lines_.Body(1, generator_.VariablePrefix("Boolean") + "Modified = False");
        }
        for (const auto& child : children_) {
            lines_.Body(1, "If RetrieveChildren Then " + generator_.ChildCollectionMemberName(*child) +
                               ".RetrieveRelated " + ChildArguments(*child));
        }
        if (class_.ParentClassName.empty() && tracking_) {
            lines_.Body(1, "ClearPropertyTracking True");
        }
        lines_.Body(1, "Retrieve = True");
        generator_.WriteEndTiming(outputs_, class_, frame_);
        if (class_.MOXEvents()->Item("RecordRetrieved")) {
            lines_.Body(1, "RaiseEvent RecordRetrieved(Me)");
        }
    }

    // The parent's key values for a child collection's RetrieveRelated: the
    // member of this class's first property on each relationship column's
    // join column, in relationship and column order.
    std::string ChildArguments(const JOVClass& child) const {
        std::string arguments;
        for (const auto& relationship : *child.MOXRelationships()) {
            for (const auto& column : *relationship->Columns()) {
                if (const auto property = FirstPropertyForField(column->JoinColumnName, class_)) {
                    arguments += (arguments.empty() ? "" : ",") + generator_.PropertyMemberName(*property);
                }
            }
        }
        if (!CodeGeneration::ChildClasses(child, classes_).empty()) {
            arguments += arguments.empty() ? "RetrieveChildren" : ", RetrieveChildren";
        }
        return arguments;
    }

    CodeGeneration& generator_;
    MOXOutputs& outputs_;
    CodeLines lines_;
    const JOVClass& class_;
    const MOXMethod& method_;
    const std::vector<std::shared_ptr<JOVClass>> children_;
    const JOVClasses& classes_;
    const bool services_;
    const bool tracking_;
    std::string condition_;
    MethodFrame frame_;
};

} // namespace

void CodeGeneration::WriteRetrieveMethod(MOXOutputs& Outputs, const JOVClass& Class,
                                         const JOVClasses& Classes) {
    const auto method = Class.MOXMethods()->Item("Retrieve");
    if (!method) {
        throw VbError(VbErrors::InvalidProcedureCall, "Invalid procedure call or argument", "CodeGeneration");
    }
    RetrieveWriter(*this, Outputs, Class, Classes, *method).Write();
}

/*
 * Generates the Retrieve function, which loads one object's row by the arguments of the class's
 * stored Retrieve method. RetrieveWriter first builds the WHERE condition from the arguments that
 * name key columns, identity or primary as RetrieveByIdentityCol chooses. With no usable condition
 * it writes a warning instead of the function. Otherwise it writes the frame, declarations, query,
 * read and row load with key copies. It then writes the found path, which resets Modified,
 * retrieves child collections, clears property tracking and raises RecordRetrieved when these
 * apply.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "KeyCondition.h"
#include "MOXProject.h"
#include "ParametersByIndex.h"
#include "RecordsetLines.h"
#include "VbError.h"
#include "modules/ModuleHelpers.h"

namespace {

// Writes the Retrieve function of one class.
class RetrieveWriter {
public:
    RetrieveWriter(CodeGeneration& generator, MOXOutputs& outputs, const JOVClass& Class,
                   const JOVClasses& Classes, const MOXMethod& method)
        : generator_(generator), outputs_(outputs), lines_(outputs), class_(Class), method_(method),
          children_(generator.ChildClasses(Class, Classes)), classes_(Classes),
          services_(generator.ReadTest()), tracking_(generator.Project().TrackPropertyChanges) {}

    void Write() {
        const bool byIdentity = class_.RetrieveByIdentityCol;
        // Arguments are taken in index order. One whose column is not a key of the chosen type
        // adds nothing, so it stays a parameter but does not filter.
        ForEachByIndex(*method_.Arguments(), [this, byIdentity](const MOXParameter& argument) {
            const auto column =
                ArgumentKeyColumn(class_, byIdentity ? IdentityKeyType : PrimaryKeyType, argument);
            condition_ +=
                column ? ConditionSegment(generator_, *column, byIdentity, argument.VariableName, ", ") : "";
        });
        // Example: a numeric argument ID on key column ID gives the segment "a.<ID> = ` & ID & `
        // AND ", which trims to "a.<ID> = ` & ID".
        condition_ = TrimmedCondition(condition_);
        // Arguments that name no key column leave nothing to find the row by.
        if (condition_.empty()) {
            generator_.WriteNoUsableKeyWarning(outputs_, class_, "Retrieve");
            return;
        }
        // frame_ is set before any writer runs, because WriteRow and WriteFound read it for their
        // timing lines.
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
            // Example: "(ByVal ID as Long)" becomes "(ByVal ID as Long, Optional ByVal
            // RetrieveChildren as Boolean = True)", while "()" gets the optional parameter without
            // a comma.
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
        // condition_ begins inside the backtick literal opened here, so RestoreQuotes turns the
        // line into SQL = SQL & " WHERE a.<ID> = " & ID.
        lines_.Body(1, Globals::RestoreQuotes("SQL = SQL & ` WHERE " + condition_));
        lines_.Body(0, "");
    }

    void WriteRead() {
        WriteOpenQuery(lines_, services_, "Retrieve");
        lines_.Body(1, "");
    }

    void WriteRow() {
        lines_.Body(1, "With adoRS");
        lines_.Body(1, "If Not .EOF Then");
        // The load lines and key copies land between If and Else, so they run only when a row was
        // found.
        generator_.WriteLoadFromRecordset(class_, outputs_);
        generator_.WriteKeyCopies(lines_, class_, 2);
        lines_.Body(1, "Else");
        lines_.Body(2, "Retrieve = False");
        // The level-2 timing precedes Exit Function because the level-1 timing in WriteFound is
        // skipped on this path.
        generator_.WriteEndTiming(outputs_, class_, frame_, 2);
        lines_.Body(2, ".Close");
        lines_.Body(2, "Exit Function");
        lines_.Body(1, "End If");
        lines_.Body(1, ".Close");
        lines_.Body(1, "End With");
        lines_.Body(0, "");
    }

    void WriteFound() {
        // The reset comes after the load lines, so a freshly read object ends with Modified False.
        if (class_.MOXProperties()->Item("Modified")) {
            lines_.Body(1, generator_.VariablePrefix("Boolean") + "Modified = False");
        }
        for (const auto& child : children_) {
            WriteChildRetrieve(generator_, lines_, 1,
                               "If RetrieveChildren Then " + generator_.ChildCollectionMemberName(*child) +
                                   ".RetrieveRelated ",
                               *child, class_, classes_, ",", [this](const MOXProperty& property) {
                                   return generator_.PropertyMemberName(property);
                               });
        }
        if (class_.ParentClassName.empty() && tracking_) {
            lines_.Body(1, "ClearPropertyTracking True");
        }
        lines_.Body(1, "Retrieve = True");
        generator_.WriteEndTiming(outputs_, class_, frame_);
        // The event is raised after the result is set and the timing written, and only if the
        // class declares RecordRetrieved.
        if (class_.MOXEvents()->Item("RecordRetrieved")) {
            lines_.Body(1, "RaiseEvent RecordRetrieved(Me)");
        }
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
    // A class without a stored Retrieve method gets a thrown VbError, and nothing is written.
    if (!method) {
        throw VbError(VbErrors::InvalidProcedureCall, "Invalid procedure call or argument", "CodeGeneration");
    }
    RetrieveWriter(*this, Outputs, Class, Classes, *method).Write();
}

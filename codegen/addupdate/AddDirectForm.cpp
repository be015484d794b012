#include "DirectForms.h"

#include "../datamethods/DirectiveLines.h"
#include "Globals.h"
#include "MOXProject.h"
#include "modules/ModuleHelpers.h"

using namespace DirectForms;

namespace {

// Writes the direct form of Add: the object's row is inserted through adoRS,
// then every child object is given the parent's key values and added by its
// own Add. A top-level object shows the hourglass and, with UseTransactions,
// holds the whole tree in one transaction.
class AddDirectWriter {
public:
    AddDirectWriter(const CodeGeneration& generator, MOXOutputs& outputs, const JOVClass& Class,
                    const JOVClasses& Classes, const MOXMethod& add)
        : generator_(generator), outputs_(outputs), lines_(outputs), class_(Class), add_(add),
          children_(generator.ChildClasses(Class, Classes)), topLevel_(Class.ParentClassName.empty()),
          transactions_(topLevel_ && generator.Project().UseTransactions) {}

    void Write() {
        generator_.BeginMethodFrame(outputs_, {.Header = Header(), .Label = "Add", .Method = "Add"});
        WriteDeclarations();
        WriteStart();
        WriteInsert();
        WriteChildAdds();
        WriteSuccess();
        lines_.Body(1, "Exit Function");
        lines_.Body(0, "");
        WriteDirectErrorHandler(lines_, class_, "Add", transactions_);
    }

private:
    std::string Header() const {
        const bool friendOnly = !topLevel_ && generator_.Project().DoNotExposeChildrenMethods;
        const std::string type = add_.ReturnDataType.empty() ? "Boolean" : add_.ReturnDataType;
        return (friendOnly ? "Friend" : add_.Scope) + " Function Add() as " + type;
    }

    void WriteDeclarations() {
        lines_.Body(0, "");
        lines_.Body(1, "Dim adoRS as New ADODB.Recordset");
        lines_.Body(1, "Dim SQL as String");
        for (const auto& child : children_) {
            lines_.Body(1, "Dim q" + child->ClassName + " as " + child->ClassName);
        }
        lines_.Body(0, "");
    }

    // A deleted object is not inserted and reports success.
    void WriteStart() {
        if (class_.MOXProperties()->Item("Deleted")) {
            lines_.Body(1, "If " + generator_.VariablePrefix("Boolean") + "Deleted = True Then");
            lines_.Body(2, "Add = True");
            lines_.Body(2, "Exit Function");
            lines_.Body(1, "End If");
            lines_.Body(0, "");
        }
        if (!topLevel_) {
            return;
        }
        lines_.Body(1, "Screen.MousePointer = vbHourglass");
        generator_.WriteStartTiming(outputs_);
        if (transactions_) {
            lines_.Body(1, "adoCon.BeginTrans");
        }
    }

    void WriteInsert() {
        lines_.Body(1, Globals::RestoreQuotes("SQL=`SELECT * FROM " +
                                              generator_.SqlTableText(class_.TableName) + " WHERE 1=0`"));
        lines_.Body(1, OpenForWriting);
        lines_.Body(1, "With adoRS");
        lines_.Body(1, ".AddNew");
        if (IsJetProject(generator_.Project())) {
            WriteJetComments(lines_, 2);
        }
        generator_.WriteDirectAssignments(outputs_, class_, DirectStore::Add, 2);
        lines_.Body(1, ".Update");
        // The key copies take the key the database gave the row.
        result_ = WriteIdentityReadBack(generator_, lines_, class_, 1);
        generator_.WriteKeyCopies(lines_, class_, 1);
        lines_.Body(1, ".Close");
        lines_.Body(1, "End With");
    }

    // After the identity read-back, so that a key the database gave the
    // parent reaches the children before their own Add.
    void WriteChildAdds() {
        for (const auto& child : children_) {
            // A child without Add cannot be called; WriteAddMethod says so.
            if (!DirectiveLines::HasBuiltInMethod(*child, "Add")) {
                continue;
            }
            const std::string variable = "q" + child->ClassName;
            lines_.Body(1, "For Each " + variable + " in " + generator_.ChildCollectionMemberName(*child));
            for (const auto& relationship : CodeGeneration::ParentRelationships(*child, class_)) {
                for (const auto& column : *relationship->Columns()) {
                    // Without the parent's property the value has no member
                    // to come from; WriteAddMethod says so.
                    if (!CodeGeneration::PropertyNameForField(column->JoinColumnName, class_).empty()) {
                        lines_.Body(2, variable + "." + ChildKeyAssignment(*child, *column));
                    }
                }
            }
            if (transactions_) {
                lines_.Body(2, "If " + variable + ".Add = 0 Then");
                lines_.Body(3, "Gosub AddRollback");
                lines_.Body(3, "Exit Function");
                lines_.Body(2, "End If");
            } else {
                lines_.Body(2, "If " + variable + ".Add = 0 then Exit Function");
            }
            lines_.Body(1, "Next");
        }
    }

    // <ChildProp> = <parent's member>, the member named with the prefix of the
    // child property's type. A column that no child property maps has no
    // type to take.
    std::string ChildKeyAssignment(const JOVClass& child, const MOXColumn& column) const {
        const std::string childProperty = CodeGeneration::PropertyNameForField(column.ColumnName, child);
        const auto property = childProperty.empty() ? nullptr : child.MOXProperties()->Item(childProperty);
        if (!property) {
            RaiseObjectNotSet("CodeGeneration");
        }
        return childProperty + " = " + generator_.VariablePrefix(property->DataType) +
               CodeGeneration::PropertyNameForField(column.JoinColumnName, class_);
    }

    void WriteSuccess() {
        lines_.Body(1, "Add = " + (result_.empty() ? "True" : result_));
        if (topLevel_) {
            WriteUnformattedEndTiming(generator_, lines_, class_, "Add");
            if (transactions_) {
                lines_.Body(1, "adoCon.CommitTrans");
            }
        }
        lines_.Body(0, "");
        if (class_.MOXProperties()->Item("Modified")) {
            lines_.Body(1, generator_.VariablePrefix("Boolean") + "Modified = False");
        }
        if (topLevel_ && generator_.Project().TrackPropertyChanges) {
            lines_.Body(1, "ClearPropertyTracking True");
        }
        if (topLevel_) {
            lines_.Body(1, "Screen.MousePointer = vbDefault");
        }
        if (class_.MOXEvents()->Item("RecordAdded")) {
            lines_.Body(1, "RaiseEvent RecordAdded(Me)");
        }
    }

    const CodeGeneration& generator_;
    MOXOutputs& outputs_;
    CodeLines lines_;
    const JOVClass& class_;
    const MOXMethod& add_;
    const std::vector<std::shared_ptr<JOVClass>> children_;
    const bool topLevel_;
    const bool transactions_;
    std::string result_; // the member of the identity read back, or empty
};

} // namespace

void DirectForms::WriteAddDirectForm(const CodeGeneration& Generator, MOXOutputs& Outputs,
                                     const JOVClass& Class, const JOVClasses& Classes, const MOXMethod& Add) {
    AddDirectWriter(Generator, Outputs, Class, Classes, Add).Write();
}

/*
 * Generates the direct ADO form of a class's Update function as VB lines. WriteUpdateDirectForm
 * builds a private writer for each call, and its constructor captures the class's flags and child
 * classes. Write then emits, in a fixed order, the frame, declarations, start, row handling, child
 * loops, commit, timing, removal loops, success block and error handler. UpdateRollback is
 * referenced only when transactions_ is set, the same flag that makes the handler write that
 * subroutine.
 */
#include "DirectForms.h"

#include "../datamethods/DirectiveLines.h"
#include "Globals.h"
#include "MOXProject.h"
#include "modules/ModuleHelpers.h"

using namespace DirectForms;

namespace {

// Writes the direct form of Update: the row the key condition selects is
// deleted, stored or, when missing, added; then every child object gets the
// parent's key values and is stored by its own Update, and the children
// marked Deleted leave their collections. A top-level object shows the
// hourglass and, with UseTransactions, holds the whole tree in one
// transaction.
class UpdateDirectWriter {
public:
    // transactions_ is false for every child class, so only the top-level Update begins, commits
    // or rolls back, and the children's Updates run while its transaction is open.
    UpdateDirectWriter(const CodeGeneration& generator, MOXOutputs& outputs, const JOVClass& Class,
                       const JOVClasses& Classes, const MOXMethod& retrieve, const std::string& keyCondition)
        : generator_(generator), outputs_(outputs), lines_(outputs), class_(Class), retrieve_(retrieve),
          keyCondition_(keyCondition), children_(generator.ChildClasses(Class, Classes)),
          topLevel_(Class.ParentClassName.empty()),
          transactions_(topLevel_ && generator.Project().UseTransactions),
          modified_(Class.MOXProperties()->Item("Modified") != nullptr),
          deleted_(Class.MOXProperties()->Item("Deleted") != nullptr),
          deletedFlag_(generator.VariablePrefix("Boolean") + "Deleted") {}

    void Write() {
        generator_.BeginMethodFrame(outputs_, {.Header = Header(), .Label = "Update", .Method = "Update"});
        WriteDeclarations();
        WriteStart();
        WriteRow();
        // SkipUpdate follows the row section, so an unchanged object skips only its own row and
        // still stores its children.
        if (modified_) {
            lines_.Body(0, "SkipUpdate:");
        }
        for (const auto& child : children_) {
            WriteChildUpdate(*child);
        }
        // Reached only after every child Update returned True; a failing child leaves through Exit
        // Function before this.
        if (transactions_) {
            lines_.Body(1, "adoCon.CommitTrans");
        }
        if (topLevel_) {
            WriteUnformattedEndTiming(generator_, lines_, class_, "Update");
        }
        lines_.Body(0, "");
        WriteRemovalLoops(generator_, lines_, children_);
        WriteSuccess();
        WriteDirectErrorHandler(lines_, class_, "Update", transactions_);
        lines_.Closing("End Function");
    }

private:
    // A child's Update is Friend when the project hides the children's
    // methods; a top-level Update takes the scope of Retrieve, which it needs.
    std::string Header() const {
        // For example, a child class in a project with DoNotExposeChildrenMethods gets "Friend
        // Function Update() as Boolean", and the same class in another project gets Public.
        const std::string scope = topLevel_                                         ? retrieve_.Scope
                                  : generator_.Project().DoNotExposeChildrenMethods ? "Friend"
                                                                                    : "Public";
        return scope + " Function Update() as Boolean";
    }

    static bool HasDeletedProperty(const JOVClass& Class) {
        return Class.MOXProperties()->Item("Deleted") != nullptr;
    }

    void WriteDeclarations() {
        lines_.Body(1, "Dim adoRS as New ADODB.Recordset");
        lines_.Body(1, "Dim SQL as String");
        for (const auto& child : children_) {
            if (HasDeletedProperty(*child)) {
                lines_.Body(1, "Dim Count as Long");
                break;
            }
        }
        for (const auto& child : children_) {
            lines_.Body(1, "Dim z" + child->ClassName + " as " + child->ClassName);
        }
        lines_.Body(0, "");
    }

    void WriteStart() {
        if (topLevel_) {
            lines_.Body(1, "Screen.MousePointer = vbHourglass");
            generator_.WriteStartTiming(outputs_);
            // BeginTrans precedes the Modified test, so a skipped row still runs the child updates
            // inside the transaction that the commit later closes.
            if (transactions_) {
                lines_.Body(1, "adoCon.BeginTrans");
            }
        }
        if (modified_) {
            lines_.Body(1, "If " + generator_.VariablePrefix("Boolean") +
                               "Modified = False Then Goto SkipUpdate");
            lines_.Body(0, "");
        }
    }

    // The row lines stand one level deeper inside the Deleted tests.
    void WriteRow() {
        // The opening backtick is not closed here: the key condition ends the string expression
        // itself, for example with a member concatenated at its end.
        lines_.Body(1,
                    Globals::RestoreQuotes("SQL=`SELECT * FROM " + generator_.SqlTableText(class_.TableName) +
                                           " a WHERE " + keyCondition_));
        lines_.Body(1, OpenForWriting);
        lines_.Body(1, "With adoRS");
        lines_.Body(1, "If Not .EOF Then");
        // With a Deleted property the row lines sit inside the If/Else on the flag at level 3;
        // otherwise they sit directly under If Not .EOF at level 2.
        const int rowLevel = deleted_ ? 3 : 2;
        if (deleted_) {
            lines_.Body(2, "If " + deletedFlag_ + " then");
            lines_.Body(3, ".Delete");
            lines_.Body(2, "Else");
        }
        // Label at level 0 inside the branch for an existing row. The missing-row branch jumps
        // here after AddNew, so a new row gets the same assignments, .Update, identity read-back
        // and key copies.
        lines_.Body(0, "UpdateRecord:");
        if (IsJetProject(generator_.Project())) {
            WriteJetComments(lines_, rowLevel);
        }
        generator_.WriteDirectAssignments(outputs_, class_, DirectStore::Update, rowLevel);
        lines_.Body(rowLevel, ".Update");
        WriteIdentityReadBack(generator_, lines_, class_, rowLevel);
        generator_.WriteKeyCopies(lines_, class_, rowLevel);
        if (deleted_) {
            lines_.Body(2, "End If");
        }
        lines_.Body(1, "Else");
        if (deleted_) {
            // A missing row whose object is flagged Deleted is neither added nor stored.
            lines_.Body(2, "If Not " + deletedFlag_ + " Then");
        }
        lines_.Body(rowLevel, ".AddNew");
        lines_.Body(rowLevel, "Goto UpdateRecord");
        if (deleted_) {
            lines_.Body(2, "End If");
        }
        lines_.Body(1, "End If");
        lines_.Body(1, ".Close");
        lines_.Body(1, "End With");
        lines_.Body(0, "");
    }

    void WriteChildUpdate(const JOVClass& child) {
        const std::string variable = "z" + child.ClassName;
        const bool childModified = child.MOXProperties()->Item("Modified") != nullptr;
        lines_.Body(1, "For Each " + variable + " in " + generator_.ChildCollectionMemberName(child));
        for (const auto& relationship : CodeGeneration::ParentRelationships(child, class_)) {
            for (const auto& column : *relationship->Columns()) {
                const std::string assignment = variable + "." + ChildKeyAssignment(child, *column);
                // When the child class has a Modified property, the key is copied only into
                // children whose Modified flag is set.
                lines_.Body(2,
                            childModified ? "If " + variable + ".Modified Then " + assignment : assignment);
            }
        }
        if (transactions_) {
            // A failed child Update exits before Update = True is set, so this function returns
            // False; with transactions the rollback subroutine runs first.
            lines_.Body(2, "If Not " + variable + ".Update Then");
            lines_.Body(3, "Gosub UpdateRollback");
            lines_.Body(3, "Exit Function");
            lines_.Body(2, "End If");
        } else {
            lines_.Body(2, "If Not " + variable + ".Update Then Exit Function");
        }
        lines_.Body(1, "Next");
    }

    // <ChildProp> = <this class's member>, named with the prefix of this
    // class's property's type. Both properties must exist.
    std::string ChildKeyAssignment(const JOVClass& child, const MOXColumn& column) const {
        // Example: a relationship column ChildCol joined to ParentCol yields "<child property for
        // ChildCol> = <prefix of the parent property's DataType><parent property>". If either name
        // is missing, RaiseObjectNotSet is called instead of a line being written.
        const std::string childProperty = CodeGeneration::PropertyNameForField(column.ColumnName, child);
        const std::string parentProperty =
            CodeGeneration::PropertyNameForField(column.JoinColumnName, class_);
        // Looked up only with a non-empty name, so an unmapped join column reaches the raise below
        // with a null property.
        const auto property = parentProperty.empty() ? nullptr : class_.MOXProperties()->Item(parentProperty);
        if (childProperty.empty() || !property) {
            RaiseObjectNotSet("CodeGeneration");
        }
        return childProperty + " = " + generator_.VariablePrefix(property->DataType) + parentProperty;
    }

    void WriteSuccess() {
        lines_.Body(1, "Update = True");
        if (modified_) {
            lines_.Body(1, generator_.VariablePrefix("Boolean") + "Modified = False");
        }
        if (generator_.Project().TrackPropertyChanges) {
            lines_.Body(1, "ClearPropertyTracking");
        }
        // Only the top-level Update sets the hourglass, so only it restores it here; the error
        // handler resets it in every class.
        if (topLevel_) {
            lines_.Body(1, "Screen.MousePointer = vbDefault");
        }
        if (class_.MOXEvents()->Item("RecordUpdated")) {
            lines_.Body(1, "RaiseEvent RecordUpdated(Me)");
        }
        lines_.Body(1, "Exit Function");
        lines_.Body(0, "");
    }

    const CodeGeneration& generator_;
    MOXOutputs& outputs_;
    CodeLines lines_;
    const JOVClass& class_;
    const MOXMethod& retrieve_;
    const std::string keyCondition_;
    // Computed once in the constructor and reused for the declarations, the child loops and the
    // removal loops.
    const std::vector<std::shared_ptr<JOVClass>> children_;
    const bool topLevel_;
    const bool transactions_;
    const bool modified_;
    const bool deleted_;
    const std::string deletedFlag_;
};

} // namespace

void DirectForms::WriteUpdateDirectForm(const CodeGeneration& Generator, MOXOutputs& Outputs,
                                        const JOVClass& Class, const JOVClasses& Classes,
                                        const MOXMethod& Retrieve, const std::string& KeyCondition) {
    UpdateDirectWriter(Generator, Outputs, Class, Classes, Retrieve, KeyCondition).Write();
}

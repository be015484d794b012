#include "ServicesForms.h"

#include "../datamethods/DirectiveLines.h"
#include "DirectForms.h"
#include "MOXProject.h"

namespace {

// Writes the Component Services form of Add. Every object appends its row to
// the directive and asks its children to append theirs; the top-level object
// then sends the whole tree, reads its identity back and lets each child read
// its own returned values.
class AddServicesWriter {
public:
    AddServicesWriter(const CodeGeneration& generator, MOXOutputs& outputs, const JOVClass& Class,
                      const JOVClasses& Classes, const MOXMethod& add)
        : generator_(generator), outputs_(outputs), lines_(outputs), class_(Class), add_(add),
          directive_(generator, lines_, Class, Classes), topLevel_(directive_.TopLevel()) {}

    void Write() {
        generator_.BeginMethodFrame(outputs_, {.Header = Header(), .Label = "Add", .Method = "Add"});
        WriteStart();
        WriteModification();
        if (!topLevel_) {
            directive_.WritePropagations(PropagationNumbering::ReuseUnmatched);
        }
        directive_.WriteChildCalls("Add", true);
        if (topLevel_) {
            // The directive holds the connection string and every value sent,
            // so its copy is written only for debugging.
            directive_.WriteDebugSave();
        }
        lines_.Body(0, "");
        if (topLevel_) {
            WriteExecution();
            directive_.WriteKeyCopies(2);
            directive_.WriteStoreReturnValuesCalls(true);
        } else {
            directive_.WriteKeyCopies(1);
            lines_.Body(0, "");
        }
        WriteSuccess();
        DirectForms::WriteDirectErrorHandler(lines_, class_, "Add", false);
    }

private:
    std::string Header() const {
        if (!topLevel_) {
            return directive_.ChildHeader("Add");
        }
        return "Public Function Add() as " + (add_.ReturnDataType.empty() ? "Boolean" : add_.ReturnDataType);
    }

    // A new document for a top-level object; a deleted object adds no row.
    void WriteStart() {
        directive_.WriteNewDocument();
        lines_.Body(0, "");
        directive_.WriteDeclarations(false);
        if (class_.MOXProperties()->Item("Deleted")) {
            lines_.Body(0, "");
            lines_.Body(1, "If " + generator_.VariablePrefix("Boolean") + "Deleted = True Then");
            lines_.Body(2, "Add = True");
            lines_.Body(2, "Exit Function");
            lines_.Body(1, "End If");
            lines_.Body(0, "");
        }
        lines_.Body(1, "Screen.MousePointer = vbHourglass");
        lines_.Body(0, "");
        if (topLevel_) {
            directive_.WriteRoot("AddNew", true);
        }
    }

    // Relationship columns are always sent: the executor writes the parent's
    // value into the field element a propagation names. The identity field
    // is sent once more, marked as the column to read back.
    void WriteModification() {
        directive_.WriteModificationElement();
        directive_.WriteTableHasIDAttribute();
        directive_.WriteTableAttribute();
        generator_.WriteStartTiming(outputs_);
        directive_.Quoted(1, "Set Fields = xmlAssist.AddElement(`Fields`, Modification)");
        for (const auto& property : *class_.MOXProperties()) {
            if (!DirectiveLines::HasField(*property)) {
                continue;
            }
            if (property->PropertyLetSet || directive_.IsRelationshipColumn(*property)) {
                directive_.WriteSentFieldLine(1, *property);
            }
            if (property->FieldIsIdentityCol) {
                directive_.WriteFieldLine(1, *property, false);
                directive_.WriteIdentityLine(1, *property, false);
            }
        }
    }

    void WriteExecution() {
        directive_.WriteExecution();
        lines_.Body(1, "Set RetFields = RetModification(0).childNodes(0).childNodes 'Fields");
        for (const auto& identity : directive_.IdentityProperties()) {
            directive_.WriteReturnedValues(1, {identity});
            result_ = generator_.PropertyMemberName(*identity);
        }
    }

    void WriteSuccess() {
        if (topLevel_ && generator_.Project().TrackPropertyChanges) {
            lines_.Body(1, "ClearPropertyTracking True");
        }
        if (class_.MOXProperties()->Item("Modified")) {
            lines_.Body(1, generator_.VariablePrefix("Boolean") + "Modified = False");
        }
        lines_.Body(1, "Screen.MousePointer = vbDefault");
        lines_.Body(1, "Add = " + (result_.empty() ? "True" : result_));
        lines_.Body(1, "Exit Function");
        lines_.Body(0, "");
    }

    const CodeGeneration& generator_;
    MOXOutputs& outputs_;
    CodeLines lines_;
    const JOVClass& class_;
    const MOXMethod& add_;
    const DirectiveLines directive_;
    const bool topLevel_;
    std::string result_; // the member of the identity read back, or empty
};

} // namespace

void WriteAddServicesForm(const CodeGeneration& Generator, MOXOutputs& Outputs, const JOVClass& Class,
                          const JOVClasses& Classes, const MOXMethod& Add) {
    AddServicesWriter(Generator, Outputs, Class, Classes, Add).Write();
}

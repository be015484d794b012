#include "ServicesForms.h"

#include "../datamethods/DirectiveLines.h"
#include "DirectForms.h"
#include "MOXProject.h"

namespace {

// Writes the Component Services form of Update. Every object appends its
// modification with the operation its flags ask for (D, U or N) and asks its
// children to append theirs; the top-level object then sends the whole tree,
// reads its identity back, lets each child read its own returned values and
// drops the children flagged Deleted.
class UpdateServicesWriter {
public:
    UpdateServicesWriter(CodeGeneration& generator, MOXOutputs& outputs, const JOVClass& Class,
                         const JOVClasses& Classes, const std::string& keyCondition)
        : generator_(generator), outputs_(outputs), lines_(outputs), class_(Class),
          keyCondition_(keyCondition), directive_(generator, lines_, Class, Classes),
          topLevel_(directive_.TopLevel()), modified_(Class.MOXProperties()->Item("Modified") != nullptr),
          deleted_(Class.MOXProperties()->Item("Deleted") != nullptr) {}

    void Write() {
        generator_.BeginMethodFrame(outputs_, {.Header = Header(), .Label = "Update", .Method = "Update"});
        WriteStart();
        WriteModification();
        WriteOperation();
        WriteSentFields();
        if (!topLevel_) {
            directive_.WritePropagations(PropagationNumbering::ByColumn);
        }
        WriteJoinFields();
        WriteChildUpdates();
        if (topLevel_) {
            // The directive holds the connection string and every value sent,
            // so its copy is written only for debugging.
            directive_.WriteDebugSave();
            WriteExecution();
            // Refreshed keys let the next Update find the row under its new key.
            directive_.WriteKeyCopies(1);
            // The children are numbered as they were sent, before the deleted
            // ones leave their collections.
            directive_.WriteStoreReturnValuesCalls();
            directive_.WriteRemovalLoops();
        }
        WriteSuccess();
        DirectForms::WriteDirectErrorHandler(lines_, class_, "Update", false);
        lines_.Closing("End Function");
    }

private:
    std::string Header() const {
        return topLevel_ ? "Public Function Update() as Boolean" : directive_.ChildHeader("Update");
    }

    void WriteStart() {
        if (topLevel_) {
            lines_.Body(0, "");
        }
        directive_.WriteDeclarations(true);
        directive_.WriteNewDocument();
        lines_.Body(0, "");
        lines_.Body(1, "Screen.MousePointer = vbHourglass");
        lines_.Body(0, "");
        if (topLevel_) {
            directive_.WriteRoot("Update", false);
        }
        if (modified_) {
            if (topLevel_) {
                generator_.WriteStartTiming(outputs_);
            }
            lines_.Body(0, "");
        }
    }

    void WriteModification() {
        directive_.WriteModificationElement();
        directive_.WriteTableAttribute();
        directive_.WriteTableHasIDAttribute();
        // The key condition closes the string expression itself.
        directive_.Quoted(1, "xmlAssist.AddAttribute `Query`, `" + keyCondition_ + ", Modification");
    }

    void WriteOperation() {
        const std::string mB = generator_.VariablePrefix("Boolean");
        const auto operation = [this](int levels, const std::string& code) {
            directive_.Quoted(levels, "xmlAssist.AddAttribute `Operation`, `" + code + "`, Modification");
        };
        if (!deleted_) {
            operation(1, "U");
            return;
        }
        lines_.Body(1, "If " + mB + "Deleted = True Then");
        operation(2, "D");
        lines_.Body(1, "Else");
        if (modified_) {
            lines_.Body(2, "If " + mB + "Modified = True Then");
            operation(3, "U");
            lines_.Body(2, "Else");
            operation(3, "N");
            lines_.Body(2, "End If");
        } else {
            operation(2, "U");
        }
        lines_.Body(1, "End If");
    }

    // A changed object sends its writable fields and its relationship
    // columns, an unchanged one only its relationship columns, which its
    // propagations write into.
    void WriteSentFields() {
        directive_.Quoted(1, "Set Fields = xmlAssist.AddElement(`Fields`, Modification)");
        const int levels = modified_ ? 2 : 1;
        if (modified_) {
            lines_.Body(1, "If " + generator_.VariablePrefix("Boolean") + "Modified Then ");
        }
        for (const auto& property : *class_.MOXProperties()) {
            property->Include = false;
        }
        for (const auto& property : *class_.MOXProperties()) {
            if (DirectiveLines::HasField(*property) &&
                (property->PropertyLetSet || directive_.IsRelationshipColumn(*property))) {
                directive_.WriteSentFieldLine(levels, *property);
                directive_.WriteIdentityLine(levels, *property, directive_.SentUnderChangeFlag(*property));
            }
        }
        if (modified_) {
            lines_.Body(1, "Else");
            for (const auto& property : *class_.MOXProperties()) {
                if (DirectiveLines::HasField(*property) && directive_.IsRelationshipColumn(*property)) {
                    directive_.WriteFieldLine(2, *property, false);
                    directive_.WriteIdentityLine(2, *property, false);
                }
            }
            lines_.Body(1, "End If");
        }
        lines_.Body(0, "");
    }

    // The parent fields the children's propagations name, each once, changed
    // or not: a key that is not writable is not sent otherwise.
    void WriteJoinFields() {
        for (const auto& child : directive_.Children()) {
            for (const auto& relationship : CodeGeneration::ParentRelationships(*child, class_)) {
                for (const auto& column : *relationship->Columns()) {
                    for (const auto& property : *class_.MOXProperties()) {
                        if (DirectiveLines::HasField(*property) && !property->Include &&
                            property->FieldName == column->JoinColumnName) {
                            property->Include = true;
                            directive_.WriteFieldLine(1, *property, false);
                            directive_.WriteIdentityLine(1, *property, false);
                        }
                    }
                }
            }
        }
    }

    void WriteChildUpdates() {
        directive_.WriteChildCalls("Update");
        for (const auto& child : directive_.Children()) {
            if (!DirectiveLines::HasBuiltInMethod(*child, "Update")) {
                generator_.AddRunWarning("The Update Method of the class " + class_.ClassName +
                                         " calls the Update Method of its child class " + child->ClassName +
                                         ", which was not included in that class's definition.");
            }
        }
    }

    // A reply without this object's element, or with an empty one, leaves
    // the members as they are.
    void WriteExecution() {
        lines_.Body(0, "");
        directive_.WriteExecution();
        lines_.Body(1, "If RetModification.Length > 0 Then");
        lines_.Body(2, "If RetModification(0).ChildNodes.Length > 0 Then");
        lines_.Body(3, "Set RetFields = RetModification(0).childNodes(0).childNodes 'Fields");
        for (const auto& identity : directive_.IdentityProperties()) {
            directive_.WriteReturnedValues(3, {identity});
        }
        lines_.Body(2, "End If");
        lines_.Body(1, "End If");
        lines_.Body(0, "");
    }

    void WriteSuccess() {
        if (modified_) {
            lines_.Body(1, generator_.VariablePrefix("Boolean") + "Modified = False");
        }
        if (topLevel_ && generator_.Project().TrackPropertyChanges) {
            lines_.Body(0, "");
            lines_.Body(1, "ClearPropertyTracking True");
            lines_.Body(0, "");
        }
        lines_.Body(1, "Screen.MousePointer = vbDefault");
        lines_.Body(1, "Update = True");
        lines_.Body(1, "Exit Function");
        lines_.Body(0, "");
    }

    CodeGeneration& generator_;
    MOXOutputs& outputs_;
    CodeLines lines_;
    const JOVClass& class_;
    const std::string keyCondition_;
    const DirectiveLines directive_;
    const bool topLevel_;
    const bool modified_;
    const bool deleted_;
};

} // namespace

void WriteUpdateServicesForm(CodeGeneration& Generator, MOXOutputs& Outputs, const JOVClass& Class,
                             const JOVClasses& Classes, const std::string& KeyCondition) {
    UpdateServicesWriter(Generator, Outputs, Class, Classes, KeyCondition).Write();
}

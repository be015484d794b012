/*
 * Writes the shell shared by generated data methods. BeginMethodFrame opens the procedure and arms
 * its error handler, the timing writers add Debug-only timer lines, and EndMethodFrame closes the
 * procedure with the handler. Begin and End must get the same MethodFrame, because the label err
 * plus Frame.Label written at the end must match the On Error Goto target written at the start.
 * WriteMethodFrame runs the whole sequence around the caller's declarations and body.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"

namespace {

std::string ProcedureName(ProcedureKind kind) {
    return kind == ProcedureKind::Function ? "Function" : "Sub";
}

} // namespace

void CodeGeneration::BeginMethodFrame(MOXOutputs& Outputs, const MethodFrame& Frame) const {
    CodeLines lines(Outputs);
    lines.Header(Frame.Header, Frame.Icon);
    lines.Body(1, "On Error Goto err" + Frame.Label);
}

void CodeGeneration::WriteStartTiming(MOXOutputs& Outputs, int Levels) const {
    if (Context().Debug) {
        CodeLines(Outputs).Body(Levels, "StartTime = Timer");
    }
}

void CodeGeneration::WriteEndTiming(MOXOutputs& Outputs, const JOVClass& Class, const MethodFrame& Frame,
                                    int Levels) const {
    if (!Context().Debug) {
        return;
    }
    CodeLines lines(Outputs);
    lines.Body(Levels, "EndTime = Timer");
    lines.Body(Levels, Globals::RestoreQuotes("Debug.Print `" + Class.ClassName + " - " + Frame.Method +
                                              " Execution Time: ` & Format(EndTime - StartTime, `Fixed`)"));
}

void CodeGeneration::EndMethodFrame(MOXOutputs& Outputs, const JOVClass& Class,
                                    const MethodFrame& Frame) const {
    CodeLines lines(Outputs);
    const std::string kind = ProcedureName(Frame.Kind);
    // The Exit line keeps the normal path from falling into the handler written below it.
    lines.Body(1, "Exit " + kind);
    if (Frame.BlankLineBeforeHandler) {
        lines.Body(0, "");
    }
    lines.Body(0, "err" + Frame.Label + ":");
    lines.Body(1, "nbr = Err.Number");
    lines.Body(1, Globals::RestoreQuotes("msg = ErrorMessage(`" + Class.ClassName + "`, `" + Frame.Method +
                                         "`, vbLogEventTypeWarning)"));
    // The RaiseEvent line is written only when the class declares ErrorOccurred, so no event the
    // class lacks is raised.
    if (Class.MOXEvents()->Item("ErrorOccurred")) {
        lines.Body(1, "RaiseEvent ErrorOccurred(nbr, msg)");
    }
    lines.Closing("End " + kind);
}

void CodeGeneration::WriteMethodFrame(MOXOutputs& Outputs, const JOVClass& Class, const MethodFrame& Frame,
                                      const std::function<void(CodeLines&)>& Declarations,
                                      const std::function<void(CodeLines&)>& Body) const {
    CodeLines lines(Outputs);
    BeginMethodFrame(Outputs, Frame);
    Declarations(lines);
    WriteStartTiming(Outputs);
    Body(lines);
    WriteEndTiming(Outputs, Class, Frame);
    EndMethodFrame(Outputs, Class, Frame);
}

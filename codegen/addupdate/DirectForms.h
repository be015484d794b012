#pragma once

#include "CodeGeneration.h"
#include "CodeLines.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXMethod.h"

#include <string>

// What the direct forms of Add and Update share: the row is opened through
// adoRS on the generated connection adoCon and written field by field.
namespace DirectForms {

// The recordset line both forms open their row with.
inline constexpr const char* OpenForWriting = "adoRS.Open SQL, adoCon, adOpenKeyset, adLockOptimistic";

// Whether the project connects through the Jet provider, whose ADO cannot
// assign an empty string to a field.
bool IsJetProject(const MOXProject& Project);

// The two comment lines that explain the workaround for that bug.
void WriteJetComments(CodeLines& Lines, int Levels);

// After the row is stored: the identity read-back into the members of the
// identity properties in the class; returns the member of the last one,
// empty when the class has none.
std::string WriteIdentityReadBack(const CodeGeneration& Generator, CodeLines& Lines, const JOVClass& Class,
                                  int Levels);

// The timing lines after the work of a top-level object: the elapsed time is
// printed unformatted. Only with the debug switch.
void WriteUnformattedEndTiming(const CodeGeneration& Generator, CodeLines& Lines, const JOVClass& Class,
                               const std::string& Method);

// The generated error handler from its label to the line before the closing
// one; with Rollback it rolls the transaction back through its subroutine.
void WriteDirectErrorHandler(CodeLines& Lines, const JOVClass& Class, const std::string& Method,
                             bool Rollback);

// The two direct forms, from the header to the line before "End Function"
// (Add) or through it (Update).
void WriteAddDirectForm(const CodeGeneration& Generator, MOXOutputs& Outputs, const JOVClass& Class,
                        const JOVClasses& Classes, const MOXMethod& Add);
void WriteUpdateDirectForm(const CodeGeneration& Generator, MOXOutputs& Outputs, const JOVClass& Class,
                           const JOVClasses& Classes, const MOXMethod& Retrieve,
                           const std::string& KeyCondition);

} // namespace DirectForms

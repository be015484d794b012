#pragma once

#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXMethod.h"

#include <string>

// The Component Services forms of Add and Update: the object tree is sent to
// the executor as one modification directive, which the top-level object
// executes and whose reply it and its children read back.

// Add from the header to the line before "End Function".
void WriteAddServicesForm(const CodeGeneration& Generator, MOXOutputs& Outputs, const JOVClass& Class,
                          const JOVClasses& Classes, const MOXMethod& Add);
// Update from the header through "End Function". Names in the run's warnings
// each child class whose Update it calls but which has none.
void WriteUpdateServicesForm(CodeGeneration& Generator, MOXOutputs& Outputs, const JOVClass& Class,
                             const JOVClasses& Classes, const std::string& KeyCondition);

#pragma once

#include "Globals.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "ModelEvent.h"
#include "ProgramContext.h"
#include "TextStream.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>

// Why a data file could not be read: the error as the error report shows
// it, and the number of the line where the reader met it (the line after the
// last one when the file ended too soon).
struct DataFileError {
    ErrorInfo Error;
    std::size_t Line = 0;
};

// Reads a project data file from a stream into a project and its classes
// that the caller prepared fresh, and shows nothing: no box, no window, no
// pointer. What was read before a damage stays in the objects. The first
// line is the opener's to check. The classes read belong to the context
// given, and the member registry of each shows its own box for a name it
// holds already.
class DataFileReader {
public:
    // The stream must be able to go back to a position, as a file or a string can.
    DataFileReader(const ProgramContext& context, std::istream& in) : context_(&context), TextFile_(in) {}

    // The class section's progress: Min, Max and Current once its size is
    // known, then the position after each class read.
    ModelEvent<std::int32_t, std::int32_t, std::int32_t> SetMinMaxProgress;
    ModelEvent<std::int32_t> SavingProject;

    // The project section, then the class section.
    std::optional<DataFileError> Read(MOXProject& CurrentProject, JOVClasses& Classes);
    // From the stream's start through the "End Project" line.
    std::optional<DataFileError> ReadProjectSection(MOXProject& CurrentProject);
    // From where the project section ended through the "End Classes" line.
    std::optional<DataFileError> ReadClassSection(MOXProject& CurrentProject, JOVClasses& Classes);

private:
    const ProgramContext* context_;
    TextStream TextFile_;
};

/*
 * Builds the whole data file in one DataFileLines: header line, an empty line, the project block
 * of key lines, then the class section. A failed check in any writer throws before Text is taken,
 * so no partial text is returned.
 */
#include "DataFileWriter.h"

#include "BlockFields.h"
#include "ClassSectionWriter.h"
#include "DataFile.h"
#include "DataFileLines.h"

namespace {

void WriteProjectSection(DataFileLines& TextFile, const MOXProject& CurrentProject) {
    TextFile.Line(DataFile::HeaderLine);
    TextFile.Line("");
    TextFile.Line("Begin Project");
    KeyFields::WriteKeyLines(TextFile, BlockFields::Project(), CurrentProject);
    TextFile.Line("End Project");
}

} // namespace

std::string DataFileText(const MOXProject& CurrentProject, const JOVClasses& Classes,
                         std::size_t ExpectedSize) {
    DataFileLines TextFile;
    TextFile.Reserve(ExpectedSize);
    WriteProjectSection(TextFile, CurrentProject);
    WriteClassSection(TextFile, Classes);
    // Text is callable only on an rvalue, so the buffer is moved out rather than copied.
    return std::move(TextFile).Text();
}

#include "ActiveParse.h"
#include "BlockFields.h"
#include "DataFile.h"
#include "MOXFileManagement.h"

namespace {

// The lines between "Begin Project" and "End Project", trimmed, each ended by CR LF.
std::string ProjectSectionText(TextStream& TextFile) {
    std::string text;
    bool begun = false;
    while (!TextFile.AtEndOfStream()) {
        const std::string line = TextFile.ReadLine();
        if (!begun) {
            begun = line == "Begin Project";
        } else if (line == "End Project") {
            break;
        } else {
            text += Trim(line) + std::string(DataFile::LineEnd);
        }
    }
    return text;
}

} // namespace

void MOXFileManagement::WriteProjectInfo(const MOXProject& CurrentProject, DataFileWriter& TextFile) const {
    TextFile.Line(DataFile::HeaderLine);
    TextFile.Line("");
    TextFile.Line("Begin Project");
    KeyFields::WriteKeyLines(TextFile, BlockFields::Project(), CurrentProject);
    TextFile.Line("End Project");
}

void MOXFileManagement::ReadProjectInfo(MOXProject& CurrentProject, TextStream& TextFile) {
    const auto lines =
        ActiveParse().ParseText(ProjectSectionText(TextFile), std::string(DataFile::LineEnd), false, true);
    // A Boolean written only when True is False when its line is absent.
    for (const auto& field : BlockFields::Project()) {
        if (field.SetAbsent) {
            field.SetAbsent(CurrentProject);
        }
    }
    for (const auto& line : *lines) {
        KeyFields::ReadKeyLine(BlockFields::Project(), CurrentProject, line->Text);
    }
}

#include "ProjectSectionReader.h"

#include "ActiveParse.h"
#include "BlockFields.h"
#include "DataFile.h"
#include "VbError.h"

namespace {

// A carriage return inside a line could never be saved again.
void CheckLine(const std::string& line, std::size_t number) {
    if (line.find('\r') != std::string::npos) {
        throw VbError(DataFileErrors::InvalidFileFormat,
                      "Invalid file format: line " + std::to_string(number) +
                          " holds a carriage return that does not end it.");
    }
}

// A key line that lost its separator: read on, the project would open with
// its defaults and the next save would write them over the user's values.
void CheckSeparator(const std::string& line, std::size_t number) {
    if (const auto key = KeyFields::KeyWithoutSeparator(BlockFields::Project(), line)) {
        throw VbError(DataFileErrors::InvalidFileFormat,
                      "Invalid file format: " + KeyFields::MissingSeparator(number, *key));
    }
}

} // namespace

// The lines between "Begin Project" and "End Project" but the rests of
// values that span lines, trimmed, each ended by CR LF.
std::string ProjectSectionReader::SectionText() {
    std::string text;
    bool begun = false;
    KeyFields::ValueRest rest(BlockFields::Project());
    while (!TextFile_->AtEndOfStream()) {
        line_ = TextFile_->Line();
        const std::string line = TextFile_->ReadLine();
        if (!begun) {
            begun = line == "Begin Project";
        } else if (line == "End Project") {
            return text;
        } else {
            CheckLine(line, line_);
            const std::string trimmed = Trim(line);
            // The rest of a value that held a line break is passed over.
            if (!trimmed.empty() && rest.IsRest(trimmed)) {
                continue;
            }
            CheckSeparator(trimmed, line_);
            text += trimmed + std::string(DataFile::LineEnd);
            if (!trimmed.empty()) {
                filledLines_.push_back(line_);
            }
        }
    }
    line_ = TextFile_->Line();
    return text;
}

// A value loses its trailing blanks also where the key separator, not the
// line end, cuts it off, so that it reads the same after every save.
void ProjectSectionReader::Read(MOXProject& CurrentProject) {
    const auto lines = ActiveParse().ParseText(SectionText(), std::string(DataFile::LineEnd), false, true);
    // A Boolean written only when True is False when its line is absent.
    for (const auto& field : BlockFields::Project()) {
        if (field.SetAbsent) {
            field.SetAbsent(CurrentProject);
        }
    }
    // The pieces are the lines that hold more than blanks: no line holds a
    // line end of its own.
    std::size_t next = 0;
    std::size_t piece = 0;
    for (const auto& line : *lines) {
        line_ = filledLines_.at(piece++);
        KeyFields::KeyLineParts parts = KeyFields::SplitKeyLine(line->Text);
        parts.Value = TrimEnd(parts.Value);
        KeyFields::ReadKeyLine(BlockFields::Project(), CurrentProject, parts, next);
    }
}

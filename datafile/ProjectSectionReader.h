#pragma once

#include "MOXProject.h"
#include "TextStream.h"

#include <cstddef>
#include <string>
#include <vector>

// Reads the project section of a data file from the stream's position
// through its "End Project" line, passing over the lines before its "Begin
// Project" line. Raises the errors it meets, keeping the settings read so far.
class ProjectSectionReader {
public:
    explicit ProjectSectionReader(TextStream& TextFile) : TextFile_(&TextFile) {}

    void Read(MOXProject& CurrentProject);

    // The number of the line the reader stands at: the one it reads, the
    // "End Project" line once the section is over, or the line after the
    // last one when the file ended first.
    std::size_t Line() const { return line_; }

private:
    std::string SectionText();

    TextStream* TextFile_;
    std::size_t line_ = 0;
    // The numbers of the section's lines that hold more than blanks, in order.
    std::vector<std::size_t> filledLines_;
};

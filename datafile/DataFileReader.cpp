/*
 * Reads the project section, then the class section, which goes on from the stream position and
 * line number the first left in TextFile_. Any exception from a section reader becomes a
 * DataFileError holding ErrorInfo::Current and that reader's line, so callers get a value, not a
 * throw.
 */
#include "DataFileReader.h"

#include "ClassSectionReader.h"
#include "ProjectSectionReader.h"

std::optional<DataFileError> DataFileReader::Read(MOXProject& CurrentProject, JOVClasses& Classes) {
    // A damaged project section ends the read before the class section starts.
    if (auto damage = ReadProjectSection(CurrentProject)) {
        return damage;
    }
    return ReadClassSection(CurrentProject, Classes);
}

std::optional<DataFileError> DataFileReader::ReadProjectSection(MOXProject& CurrentProject) {
    ProjectSectionReader section(TextFile_);
    try {
        section.Read(CurrentProject);
        return std::nullopt;
    } catch (...) {
        return DataFileError{ErrorInfo::Current(), section.Line()};
    }
}

std::optional<DataFileError> DataFileReader::ReadClassSection(MOXProject& CurrentProject,
                                                              JOVClasses& Classes) {
    ClassSectionReader section(*context_, *this, Classes, CurrentProject);
    try {
        section.Read(TextFile_.Stream(), TextFile_.Line());
        return std::nullopt;
    } catch (...) {
        return DataFileError{ErrorInfo::Current(), section.Line()};
    }
}

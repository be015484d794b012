#include "DataFileReader.h"
#include "DataFileFixture.h"
#include "DataFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

const fs::path ReaderFixtures = FixturePath("datafile");

// A reader over the bytes, with a user interface that records whatever it is asked to do.
struct ReadBytes {
    explicit ReadBytes(const std::string& bytes) : in(bytes) {}

    std::optional<DataFileError> Read() { return DataFileReader(context, in).Read(project, classes); }

    // Nothing was asked of the user interface.
    void ExpectNothingShown() const {
        EXPECT_TRUE(ui.Boxes.empty());
        EXPECT_TRUE(ui.LoadingWindow.empty());
        EXPECT_TRUE(ui.Pointers.empty());
        EXPECT_TRUE(ui.MenuStates.empty());
        EXPECT_EQ(ui.RecentListLoads, 0);
        EXPECT_FALSE(context.IsOpeningProject);
    }

    std::istringstream in;
    RecordingUserInterface ui;
    ProgramContext context{ui};
    MOXProject project;
    JOVClasses classes{context};
};

// A saved project read and written again without a window: the same bytes.
// The reader leaves FullPath as the caller set it, as an opener sets it from the path.
TEST(DataFileReaderTest, WhatIsReadIsWrittenBackByteForByte) {
    struct Case {
        const char* Folder;
        const char* FullPath;
    };
    for (const Case& c : {Case{"empty", ""}, Case{"full", "/home/ann/Projects/Order Desk.jov"}}) {
        SCOPED_TRACE(c.Folder);
        const std::string original = FileBytes(ReaderFixtures / "roundtrip" / c.Folder / "Project.jov");
        ReadBytes r(original);
        r.project.FullPath = c.FullPath;
        const auto error = r.Read();
        EXPECT_FALSE(error.has_value()) << error->Error.Description;
        r.ExpectNothingShown();
        EXPECT_EQ(DataFileText(r.project, r.classes), original);
    }
}

struct DamagedCase {
    const char* File;
    long Number;
    const char* Description;
    std::size_t Line;
    // The routine that an open's error report names: the project section's or the class section's.
    const char* Routine;
};

void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.File;
}

class DamagedFileTest : public ::testing::TestWithParam<DamagedCase> {};

// The reader gives the error without a window; an open reports exactly that error.
TEST_P(DamagedFileTest, GivesItsError) {
    const DamagedCase& c = GetParam();
    const std::string bytes = FileBytes(ReaderFixtures / "damaged" / c.File);
    ReadBytes r(bytes);
    const auto error = r.Read();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Error.Number, c.Number);
    EXPECT_EQ(error->Error.Description, c.Description);
    EXPECT_EQ(error->Line, c.Line);
    r.ExpectNothingShown();

    DataFileFixture f;
    EXPECT_FALSE(f.Open(f.FileWith("Damaged.jov", bytes)));
    ASSERT_EQ(f.ui.Boxes.size(), 1u);
    EXPECT_EQ(f.ui.Boxes[0].Text,
              Globals::ErrorReportText("MOXFileManagement", c.Routine, {}, error->Error, {}));
}

const DamagedCase DamagedCases[] = {
    {"carriage-return-in-a-class-value.jov", 321,
     "Invalid file format: line 10 holds a carriage return that does not end it.", 10, "ReadClassInfo"},
    {"carriage-return-in-a-project-value.jov", 321,
     "Invalid file format: line 4 holds a carriage return that does not end it.", 4, "OpenProject"},
    {"duplicate-argument.jov", 457,
     "This key is already associated with an element of this collection (line 175)", 175, "ReadClassInfo"},
    {"duplicate-class-name.jov", 457,
     "This key is already associated with an element of this collection (line 326)", 326, "ReadClassInfo"},
    {"end-class-without-a-class.jov", 321,
     "Invalid file format: line 17, \"End Class A\", stands where \"Begin Class ...\" or \"End Classes\" was "
     "expected.",
     17, "ReadClassInfo"},
    {"end-classes-inside-a-class.jov", 321,
     "Invalid file format: line 146, \"End Classes\", stands where \"End Class ...\" was expected.", 146,
     "ReadClassInfo"},
    {"index-out-of-range.jov", 6, "Overflow (line 173)", 173, "ReadClassInfo"},
    {"key-type-not-a-number.jov", 13, "Type mismatch (line 71)", 71, "ReadClassInfo"},
    {"key-without-its-closing-line.jov", 321,
     "Invalid file format: line 17, \"Begin Properties\", stands where \"End Key ...\" was expected.", 17,
     "ReadClassInfo"},
    {"nested-class.jov", 321,
     "Invalid file format: line 10, \"Begin Class Inner\", stands where \"End Class ...\" was expected.", 10,
     "ReadClassInfo"},
    // Where the file ends too soon, the line is the one after its last.
    {"no-class-section.jov", 62, "Input past end of file: the file has no \"Begin Classes\" line.", 52,
     "ReadClassInfo"},
    {"no-end-classes.jov", 62, "Input past end of file: the file ends before its \"End Classes\" line.", 342,
     "ReadClassInfo"},
    {"no-project-section.jov", 1001, "No text to parse.", 5, "OpenProject"},
    {"not-a-boolean.jov", 13, "Type mismatch (line 56)", 56, "ReadClassInfo"},
    // A project value's error names no line in its text; the reader still knows it.
    {"number-not-a-number.jov", 13, "Type mismatch", 23, "OpenProject"},
    {"property-inside-a-property.jov", 321,
     "Invalid file format: line 12, \"Begin Property Two\", stands where \"End Property\" was expected.", 12,
     "ReadClassInfo"},
    {"separator-in-a-class-name.jov", 321,
     "Invalid file format: the name in line 8 holds the character with code 2.", 8, "ReadClassInfo"},
    {"stored-procedure-method-without-procedure.jov", 321,
     "Invalid file format: the method \"Total\", which ends in line 18, calls a stored procedure but has no "
     "\"Begin StoredProcedure\" block.",
     18, "ReadClassInfo"},
};

// Each case is named by its file: "nested-class.jov" runs as nested_class_jov.
std::string DamagedCaseName(const ::testing::TestParamInfo<DamagedCase>& info) {
    return CaseTestName(info.param.File);
}

INSTANTIATE_TEST_SUITE_P(EveryFixture, DamagedFileTest, ::testing::ValuesIn(DamagedCases), DamagedCaseName);

// A damaged fixture without its case above would be checked by nothing but the window-level tests.
TEST(DataFileReaderTest, EveryDamagedFixtureStatesItsError) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(ReaderFixtures / "damaged")) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> cases;
    for (const DamagedCase& c : DamagedCases) {
        cases.push_back(c.File);
    }
    EXPECT_EQ(files, cases);
}

} // namespace

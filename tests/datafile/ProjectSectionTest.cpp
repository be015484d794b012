/*
 * Checks how a project's settings travel through the data file's project section. The saver writes
 * them as key lines between "Begin Project" and "End Project". ProjectSectionReader reads such
 * lines back into a MOXProject, and KeyFields::SplitKeyLine splits each line at the '\x02'
 * separator. Helpers build section text from key lines and pull the ordered keys out of a saved
 * file. Reader failures surface as VbError numbers, and the reader can report the line where it
 * stopped.
 */
#include "DataFileFixture.h"
#include "ErrorNumber.h"
#include "KeyFields.h"
#include "ProjectSectionReader.h"
#include "VbError.h"

#include <gtest/gtest.h>

namespace {

// Reads a project section from the text into the fixture's project; the
// number of the error raised, 0 for none.
long ReadSection(DataFileFixture& f, const std::string& text) {
    std::istringstream in(text);
    TextStream stream(in);
    // The lambda lets ErrorNumberOf catch what Read raises; anything read before the error stays
    // in f.project.
    return ErrorNumberOf([&] { ProjectSectionReader(stream).Read(f.project); });
}

// Builds a whole section: the opening line, each key line in the order given, then the closing
// line. Section({}) yields only those two lines, which the reader rejects with 1001.
std::string Section(std::initializer_list<std::string_view> keyLines) {
    std::string text = Lines({"Begin Project"});
    for (const std::string_view line : keyLines) {
        text += Lines({line});
    }
    return text + Lines({"End Project"});
}

// The keys of the project section of a saved file, in order.
std::vector<std::string> SavedKeys(const std::string& bytes) {
    std::vector<std::string> keys;
    // Cutting at "End Project" keeps the classes section out of the scan; if the text has no such
    // line, find returns npos and substr keeps the whole text.
    std::istringstream in(bytes.substr(0, bytes.find("End Project")));
    for (std::string line; std::getline(in, line);) {
        // Only lines holding a separator are key lines, so the header, blank and "Begin Project"
        // lines drop out; the key is the text before the first separator.
        if (const auto separator = line.find('\x02'); separator != std::string::npos) {
            keys.push_back(line.substr(0, separator));
        }
    }
    return keys;
}

// Every key the saver can write, in the order it writes them. Of these 50 keys, the ten set by
// SetEveryOnlyWhenTrueFlag appear only when true, leaving the 40 seen in WritesTheSectionExactly.
const std::vector<std::string> AllKeys = {"ProjectName",
                                          "ProjectDescription",
                                          "Author",
                                          "AutosaveProject",
                                          "AutosaveProjectInterval",
                                          "UseTransactions",
                                          "WriteErrorsToApplicationLog",
                                          "MakeWebCompatible",
                                          "ConnectionString",
                                          "DataSourceDatabaseName",
                                          "DataSourceDriver",
                                          "DataSourceLogin",
                                          "DataSourceName",
                                          "DataSourceServerName",
                                          "VBProjectName",
                                          "VBProjectDescription",
                                          "WrapClasses",
                                          "WrapperClassName",
                                          "UseGlobalADOObject",
                                          "IncludeGlobalsBas",
                                          "MTSEnabled",
                                          "FormsEnabled",
                                          "MTSDontRetrieve",
                                          "LogTransactions",
                                          "AllowLogTargetChange",
                                          "LogDatabaseConnection",
                                          "LogTableName",
                                          "LoggingLevel",
                                          "FullPath",
                                          "FileName",
                                          "OutputPath",
                                          "ClassPrefix",
                                          "ModulePrefix",
                                          "FormPrefix",
                                          "VBVersion",
                                          "PrefixBoolean",
                                          "PrefixByte",
                                          "PrefixCollection",
                                          "PrefixCurrency",
                                          "PrefixDate",
                                          "PrefixDouble",
                                          "PrefixInteger",
                                          "PrefixLong",
                                          "PrefixObject",
                                          "PrefixOther",
                                          "PrefixSingle",
                                          "PrefixString",
                                          "PrefixVariant",
                                          "DoNotExposeChildrenMethods",
                                          "TrackPropertyChanges"};

// The ten flags the saver writes only when they are true; the reader sets each to false when its
// line is missing.
void SetEveryOnlyWhenTrueFlag(MOXProject& p, bool value) {
    for (bool* flag : {&p.AutosaveProject, &p.UseTransactions, &p.WrapClasses, &p.UseGlobalADOObject,
                       &p.IncludeGlobalsBas, &p.MTSDontRetrieve, &p.LogTransactions, &p.AllowLogTargetChange,
                       &p.DoNotExposeChildrenMethods, &p.TrackPropertyChanges}) {
        *flag = value;
    }
}

TEST(ProjectSectionTest, WritesTheSectionExactly) {
    DataFileFixture f;
    f.project.SetProjectName("Desk");
    f.project.Author = "Ann";
    f.project.AutosaveProjectInterval = 5;
    f.project.MTSEnabled = true;
    f.project.LoggingLevel = -1;
    f.project.PrefixString = "s";
    f.project.FullPath = f.PathOf("Desk.jov");
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));

    // None of the ten only-when-true flags is set here, so none appears. MTSEnabled, FormsEnabled
    // and the other booleans are written as "True" or "False" either way. Numbers appear in
    // decimal, so 5 and -1 stay as given and the untouched VBVersion writes "0". A project with no
    // classes still gets its empty "Begin Classes"/"End Classes" pair after a blank line.
    const std::string expected = Lines({"Verimond Professional 2000 Data File", "", "Begin Project"}) +
                                 Lines({KeyLine("ProjectName", "Desk"),
                                        KeyLine("ProjectDescription", ""),
                                        KeyLine("Author", "Ann"),
                                        KeyLine("AutosaveProjectInterval", "5"),
                                        KeyLine("WriteErrorsToApplicationLog", "False"),
                                        KeyLine("MakeWebCompatible", "False"),
                                        KeyLine("ConnectionString", ""),
                                        KeyLine("DataSourceDatabaseName", ""),
                                        KeyLine("DataSourceDriver", ""),
                                        KeyLine("DataSourceLogin", ""),
                                        KeyLine("DataSourceName", ""),
                                        KeyLine("DataSourceServerName", ""),
                                        KeyLine("VBProjectName", ""),
                                        KeyLine("VBProjectDescription", ""),
                                        KeyLine("WrapperClassName", ""),
                                        KeyLine("MTSEnabled", "True"),
                                        KeyLine("FormsEnabled", "False"),
                                        KeyLine("LogDatabaseConnection", ""),
                                        KeyLine("LogTableName", ""),
                                        KeyLine("LoggingLevel", "-1"),
                                        KeyLine("FullPath", f.PathOf("Desk.jov")),
                                        KeyLine("FileName", ""),
                                        KeyLine("OutputPath", ""),
                                        KeyLine("ClassPrefix", ""),
                                        KeyLine("ModulePrefix", ""),
                                        KeyLine("FormPrefix", ""),
                                        KeyLine("VBVersion", "0"),
                                        KeyLine("PrefixBoolean", ""),
                                        KeyLine("PrefixByte", ""),
                                        KeyLine("PrefixCollection", ""),
                                        KeyLine("PrefixCurrency", ""),
                                        KeyLine("PrefixDate", ""),
                                        KeyLine("PrefixDouble", ""),
                                        KeyLine("PrefixInteger", ""),
                                        KeyLine("PrefixLong", ""),
                                        KeyLine("PrefixObject", ""),
                                        KeyLine("PrefixOther", ""),
                                        KeyLine("PrefixSingle", ""),
                                        KeyLine("PrefixString", "s"),
                                        KeyLine("PrefixVariant", "")}) +
                                 Lines({"End Project", "", "Begin Classes", "End Classes"});
    // Comparing the whole file pins every byte, including the header and the blank lines around
    // the sections.
    EXPECT_EQ(FileBytes(f.PathOf("Desk.jov")), expected);
}

TEST(ProjectSectionTest, FlagsWrittenOnlyWhenTrueTakeTheirPlacesInTheTable) {
    DataFileFixture f;
    SetEveryOnlyWhenTrueFlag(f.project, true);
    f.project.FullPath = f.PathOf("Flags.jov");
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    // Each flag, once true, takes a fixed slot between the always-written keys, e.g.
    // AutosaveProject right after Author and TrackPropertyChanges last.
    EXPECT_EQ(SavedKeys(FileBytes(f.project.FullPath)), AllKeys);
}

TEST(ProjectSectionTest, AbsentOnlyWhenTrueLinesReadAsFalse) {
    DataFileFixture f;
    SetEveryOnlyWhenTrueFlag(f.project, true);
    // MTSEnabled is set too, so the test can tell a flag reset by absence from one that is always
    // written.
    f.project.MTSEnabled = true;
    // Only ProjectName and UseTransactions are present, so the other nine pre-set flags must come
    // back false.
    ASSERT_EQ(ReadSection(f, Section({KeyLine("ProjectName", "P"), KeyLine("UseTransactions", "True")})), 0);
    EXPECT_TRUE(f.project.UseTransactions);
    EXPECT_FALSE(f.project.AutosaveProject);
    EXPECT_FALSE(f.project.WrapClasses);
    EXPECT_FALSE(f.project.TrackPropertyChanges);
    EXPECT_TRUE(f.project.MTSEnabled) << "a line written always keeps the value when absent";
}

TEST(ProjectSectionTest, TheAutosaveIntervalIsReadBackAndFullPathIsNot) {
    DataFileFixture f;
    f.project.FullPath = "/opened/here.jov";
    // The FullPath stored in the file is skipped, so the project keeps the path it was opened
    // from, while FileName is taken as written.
    ASSERT_EQ(ReadSection(f, Section({KeyLine("AutosaveProjectInterval", "12"),
                                      KeyLine("FullPath", "/old.jov"), KeyLine("FileName", "old.jov")})),
              0);
    EXPECT_EQ(f.project.AutosaveProjectInterval, 12);
    EXPECT_EQ(f.project.FullPath, "/opened/here.jov");
    EXPECT_EQ(f.project.FileName, "old.jov");
}

TEST(ProjectSectionTest, KeyLinesAreTrimmedSplitAndMatchedExactly) {
    DataFileFixture f;
    f.project.ProjectDescription = "kept";
    // Each line tests one rule. Surrounding blanks of a line are trimmed, an empty value clears
    // the field, and blanks leading a value stay. The first two non-empty pieces give key and
    // value, so "/ignored" is dropped. Keys match case-sensitively, so "projectdescription" leaves
    // "kept". Unknown keys, blank lines and a line with no key are passed over. A repeated key
    // keeps its last value, and a third piece after "Auto  " is cut off.
    ASSERT_EQ(
        ReadSection(f, Section({"   " + KeyLine("Author", "Ann Lee") + "  ", KeyLine("ProjectName", ""),
                                KeyLine("VBProjectName", "  Lead"), "OutputPath\x02\x02/out\x02/ignored",
                                KeyLine("projectdescription", "wrong case"), KeyLine("Unknown", "x"),
                                KeyLine("ClassPrefix", "first"), KeyLine("ClassPrefix", "second"), "", "   ",
                                "rest of a value",
                                KeyLine("WrapperClassName", "Auto  ") + "\x02"
                                                                        "cut off"})),
        0);
    EXPECT_EQ(f.project.Author, "Ann Lee");
    EXPECT_EQ(f.project.ProjectName(), "");
    EXPECT_EQ(f.project.VBProjectName, "  Lead");
    EXPECT_EQ(f.project.OutputPath, "/out");
    EXPECT_EQ(f.project.ProjectDescription, "kept");
    EXPECT_EQ(f.project.ClassPrefix, "second");
    EXPECT_EQ(f.project.ModulePrefix, "");
    EXPECT_EQ(f.project.WrapperClassName, "Auto") << "a value never keeps trailing blanks";
}

// A key line that lost its separator fails the open with its line number;
// a line that begins with no key is passed over.
TEST(ProjectSectionTest, AKeyLineWithoutItsSeparatorIsAnInvalidFormat) {
    // Each line begins with a known key but has no separator: "ProjectNameOrders" runs a key into
    // other text, and "  ModulePrefix" is a bare key once trimmed.
    for (const std::string line : {"ProjectNameOrders", "  ModulePrefix", "Author"}) {
        SCOPED_TRACE(line);
        DataFileFixture f;
        std::istringstream in(Section({KeyLine("Author", "Ann"), line, KeyLine("ClassPrefix", "cls")}));
        TextStream stream(in);
        try {
            ProjectSectionReader(stream).Read(f.project);
            ADD_FAILURE() << "read as a project section";
        } catch (const VbError& error) {
            EXPECT_EQ(error.Number, 321);
            EXPECT_NE(error.Description.find("Invalid file format: line 3 "), std::string::npos)
                << error.Description;
        }
    }
    DataFileFixture f;
    // Neither middle line begins with a known key, so both are skipped, even "x\x02y" with its
    // separator, and reading carries on to ClassPrefix.
    EXPECT_EQ(ReadSection(f, Section({KeyLine("Author", "Ann"), "the rest, Author unknown", "x\x02y",
                                      KeyLine("ClassPrefix", "cls")})),
              0);
    EXPECT_EQ(f.project.ClassPrefix, "cls");
}

TEST(ProjectSectionTest, BadValuesRaiseAndKeepWhatWasRead) {
    struct Case {
        std::string line;
        long error;
    };
    // Empty text or "Yes" for a boolean and a word for a number raise 13, while "1e10" raises 6 as
    // a number VBVersion cannot hold.
    for (const Case& c : {Case{KeyLine("MTSEnabled", ""), 13}, Case{KeyLine("MTSEnabled", "Yes"), 13},
                          Case{KeyLine("LoggingLevel", "high"), 13}, Case{KeyLine("VBVersion", "1e10"), 6}}) {
        SCOPED_TRACE(c.line);
        DataFileFixture f;
        EXPECT_EQ(ReadSection(f, Section({KeyLine("Author", "Ann"), c.line, KeyLine("ClassPrefix", "cls")})),
                  c.error);
        // Reading stops at the bad line without undoing earlier keys: Author keeps "Ann", and the
        // ClassPrefix line after the bad line is never applied.
        EXPECT_EQ(f.project.Author, "Ann");
        EXPECT_EQ(f.project.ClassPrefix, "");
    }
}

TEST(ProjectSectionTest, BooleansAndNumbersReadAsTheLanguageConvertsThem) {
    DataFileFixture f;
    // Booleans accept "True" in any letter case as well as numeric text, with "-1" reading as true
    // and "0" as false. A fractional number put into the whole-number field, such as "2.5", reads
    // as 2.
    ASSERT_EQ(ReadSection(f, Section({KeyLine("MTSEnabled", "tRUE"), KeyLine("FormsEnabled", "-1"),
                                      KeyLine("MakeWebCompatible", "0"), KeyLine("LoggingLevel", "2.5")})),
              0);
    EXPECT_TRUE(f.project.MTSEnabled);
    EXPECT_TRUE(f.project.FormsEnabled);
    EXPECT_FALSE(f.project.MakeWebCompatible);
    EXPECT_EQ(f.project.LoggingLevel, 2);
}

TEST(ProjectSectionTest, WithoutItsOpeningLineTheSectionIsNotFound) {
    DataFileFixture f;
    // The opening line must match exactly, so neither leading blanks nor another letter case are
    // accepted. A section with nothing between its opening and closing lines raises 1001 as well.
    // The same fixture is read three times and Author stays empty, so no failed attempt stores a
    // key.
    EXPECT_EQ(ReadSection(f, Lines({" Begin Project", KeyLine("Author", "Ann"), "End Project"})), 1001);
    EXPECT_EQ(ReadSection(f, Lines({"begin project", KeyLine("Author", "Ann"), "End Project"})), 1001);
    EXPECT_EQ(ReadSection(f, Lines({"Begin Project", "End Project"})), 1001);
    EXPECT_EQ(f.project.Author, "");
}

// The reader knows where it stopped even where an error's text names no line: the
// key line it read, the closing line of an empty section, or the line after
// the last one when the file ended first.
TEST(ProjectSectionTest, TheReaderTellsTheLineWhereItStopped) {
    struct Case {
        std::string Text;
        long Error;
        std::size_t Line;
    };
    for (const Case& c :
         {Case{Lines({"Header", "Begin Project", KeyLine("Author", "Ann"), "", "   ",
                      KeyLine("VBVersion", "x"), "End Project"}),
               13, 6},
          Case{Lines({"Begin Project", "   ", "End Project", "Begin Classes"}), 0, 3},
          Case{Lines({"Header", "", "Begin Project", "End Project", "Begin Classes"}), 1001, 4},
          Case{Lines({"Header", "Begin Classes"}), 1001, 3},
          Case{Lines({"Begin Project", KeyLine("Author", "Ann"), "ClassPrefix"}), 321, 3}}) {
        SCOPED_TRACE(c.Text);
        // A bare MOXProject and a named reader are used so Line() can be asked after Read returns
        // or raises.
        MOXProject project;
        std::istringstream in(c.Text);
        TextStream stream(in);
        ProjectSectionReader reader(stream);
        EXPECT_EQ(ErrorNumberOf([&] { reader.Read(project); }), c.Error);
        EXPECT_EQ(reader.Line(), c.Line);
    }
}

TEST(ProjectSectionTest, TheStreamIsLeftAfterTheClosingLine) {
    DataFileFixture f;
    std::istringstream in(Section({KeyLine("Author", "Ann")}) + Lines({"", "Begin Classes"}));
    TextStream stream(in);
    // Read consumes the closing line and nothing more, so whatever reads the stream next starts
    // with the blank line before "Begin Classes".
    ProjectSectionReader(stream).Read(f.project);
    EXPECT_EQ(stream.ReadLine(), "");
    EXPECT_EQ(stream.ReadLine(), "Begin Classes");
}

TEST(ProjectSectionTest, WithoutItsClosingLineEveryFollowingLineIsRead) {
    DataFileFixture f;
    // With no "End Project", "Begin Classes" and the unknown TableName are passed over like any
    // other non-matching line. A project key found later still applies, and Read raises nothing
    // while consuming the stream to its end.
    std::istringstream in(Lines({"Begin Project", KeyLine("Author", "Ann"), "Begin Classes",
                                 KeyLine("TableName", "T"), KeyLine("OutputPath", "/late")}));
    TextStream stream(in);
    ProjectSectionReader(stream).Read(f.project);
    EXPECT_EQ(f.project.Author, "Ann");
    EXPECT_EQ(f.project.OutputPath, "/late");
    EXPECT_TRUE(stream.AtEndOfStream());
}

// A key line's key and value are its first two non-empty pieces between key
// separators; an empty line and one of separators alone raise the text
// splitter's errors (1001 "No text to parse.", 9 for the missing piece).
TEST(KeyLineTest, SplitsIntoTheFirstTwoNonEmptyPieces) {
    struct Case {
        std::string Line;
        std::string Key;
        std::string Value;
    };
    // Leading and doubled separators give empty pieces that are skipped, and a key alone, with or
    // without a trailing separator, gives an empty value. The splitter keeps blanks around the
    // value; stripping trailing ones is left to the section reader, as
    // KeyLinesAreTrimmedSplitAndMatchedExactly shows.
    const Case cases[] = {
        {"TableName\x02Orders", "TableName", "Orders"},
        {"\x02\x02TableName\x02\x02Orders\x02rest", "TableName", "Orders"},
        {"TableName", "TableName", ""},
        {"TableName\x02", "TableName", ""},
        {"Note\x02 two words ", "Note", " two words "},
    };
    for (const Case& c : cases) {
        const KeyFields::KeyLineParts parts = KeyFields::SplitKeyLine(c.Line);
        EXPECT_EQ(parts.Key, c.Key) << c.Line;
        EXPECT_EQ(parts.Value, c.Value) << c.Line;
    }
    EXPECT_EQ(ErrorNumberOf([] { KeyFields::SplitKeyLine(""); }), 1001);
    EXPECT_EQ(ErrorNumberOf([] { KeyFields::SplitKeyLine("\x02\x02"); }), 9);
}
} // namespace

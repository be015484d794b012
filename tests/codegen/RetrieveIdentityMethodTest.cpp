/*
 * Checks the Visual Basic text that the generator's RetrieveIdentity writer produces for a class
 * whose row is found by its key and whose identity value is returned. The fixture maps a Country
 * class to the Countries table. Each test adds an identity property and a key through the
 * MethodTest helpers, changes project or context switches, and calls RetrieveIdentity to get the
 * written lines. Expected strings pin exact indentation and quoting, so a change in the writer's
 * spacing fails these tests.
 */
#include "MethodTest.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

class RetrieveIdentityMethodTest : public MethodTest {
protected:
    // Initialized before the constructor body runs, so the constructor can already set its table
    // name; a test may reassign it, and RetrieveIdentity then writes for the new class.
    std::shared_ptr<JOVClass> country = AddClass("Country", "Countries");

    RetrieveIdentityMethodTest() { country->TableName = "Countries"; }

    // Each call starts from new outputs, so a test can write twice after flipping a switch and
    // compare independent line lists.
    Lines RetrieveIdentity() {
        MOXOutputs outputs = generator.NewOutputs();
        generator.WriteRetrieveIdentityMethod(outputs, *country, classes);
        return Texts(outputs);
    }
    // The property is always named CountryID while its column name can differ, which lets tests
    // tell the member name (taken from the property) apart from the name the recordset is read by
    // (taken from the column).
    void AddIdentity(const std::string& DataType = "Long", const std::string& FieldName = "CountryID") {
        AddProperty(*country, "CountryID", DataType, [&FieldName](MOXProperty& p) {
            p.FieldName = FieldName;
            p.FieldIsIdentityCol = true;
        });
    }
};

TEST_F(RetrieveIdentityMethodTest, NothingWithoutAPrimaryKeyOrWithoutAnIdentityProperty) {
    // The key here sits at index 1 rather than index 0, and the test name treats that as having no
    // primary key, so nothing is written.
    AddIdentity();
    AddKey(*country, 1, {"CountryID"});
    EXPECT_EQ(RetrieveIdentity(), Lines{});
    // Region has a primary key at index 0 but no identity property, so again no lines come back.
    country = AddClass("Region", "Regions");
    AddField(*country, "Code", "String");
    AddTypedKey(*country, 0, {{"Code", "String"}});
    EXPECT_EQ(RetrieveIdentity(), Lines{});
}

TEST_F(RetrieveIdentityMethodTest, TwoKeyColumnsGiveTwoArgumentsAndAConditionOnBoth) {
    AddIdentity();
    AddField(*country, "Code", "String");
    AddField(*country, "Year", "Integer");
    AddTypedKey(*country, 0, {{"Code", "String"}, {"Year", "Integer"}});
    const Lines lines = RetrieveIdentity();
    EXPECT_EQ(lines.front(),
              "Public Function RetrieveIdentity(ByVal aCode as String,ByVal aYear as Integer) as Long");
    // The String column is quoted and passed through Replace so each apostrophe is doubled, while
    // the Integer column is appended bare; Year is also bracketed.
    EXPECT_EQ(LineStarting(lines, "    SQL = "),
              "    SQL = \"SELECT CountryID FROM Countries a WHERE a.Code = '\" & "
              "Replace(aCode, \"'\", \"''\") & \"'\" & \" AND a.[Year] = \" & aYear");
}

TEST_F(RetrieveIdentityMethodTest, NamesWithBlanksAreBracketedAndReadBackByTheirQuotedName) {
    AddIdentity("Long", "Row ID");
    AddProperty(*country, "PartNo", "Long", [](MOXProperty& p) { p.FieldName = "Part No"; });
    AddTypedKey(*country, 0, {{"Part No", "Long"}});
    country->TableName = "Price List";
    const Lines lines = RetrieveIdentity();
    EXPECT_EQ(LineStarting(lines, "    SQL = "),
              "    SQL = \"SELECT [Row ID] FROM [Price List] a WHERE a.[Part No] = \" & aPartNo");
    EXPECT_EQ(LineStarting(lines, "        RetrieveIdentity = adoRS"),
              "        RetrieveIdentity = adoRS(\"Row ID\")");
    // The member takes its mlng prefix and its name from the property, while the value is read by
    // the column name Row ID.
    EXPECT_EQ(LineStarting(lines, "        mlngCountryID"), "        mlngCountryID = adoRS(\"Row ID\")");
}

TEST_F(RetrieveIdentityMethodTest, TheIdentityMemberIsNamedAfterItsOwnType) {
    AddIdentity("Integer");
    AddField(*country, "Code", "String");
    AddTypedKey(*country, 0, {{"Code", "String"}});
    const Lines lines = RetrieveIdentity();
    EXPECT_EQ(LineStarting(lines, "        mint"), "        mintCountryID = !CountryID");
    // LineStarting returns an empty string when no line matches, so this proves no Long member is
    // assigned once the identity is an Integer.
    EXPECT_EQ(LineStarting(lines, "        mlng"), "");
}

TEST_F(RetrieveIdentityMethodTest, TheReadTestChoosesTheExecutor) {
    AddIdentity();
    AddField(*country, "Code", "String");
    AddTypedKey(*country, 0, {{"Code", "String"}});
    project.MTSEnabled = true;
    const Lines services = RetrieveIdentity();
    EXPECT_EQ(LineStarting(services, "    Dim ErrorNumber"), "    Dim ErrorNumber as Long");
    EXPECT_EQ(
        LineStarting(services, "        Err.Raise"),
        "        Err.Raise ErrorNumber, \"Component Services RetrieveIdentity Error\", ErrorDescription");
    // MTSDontRetrieve overrides MTSEnabled for the read: the ErrorNumber declaration disappears
    // and the recordset is opened directly again.
    project.MTSDontRetrieve = true;
    const Lines direct = RetrieveIdentity();
    EXPECT_EQ(LineStarting(direct, "    Dim ErrorNumber"), "");
    EXPECT_EQ(LineStarting(direct, "    adoRS.Open"),
              "    adoRS.Open SQL, adoCon, adOpenForwardOnly, adLockReadOnly");
}

TEST_F(RetrieveIdentityMethodTest, TheDebugSwitchTimesBothExits) {
    context.Debug = true;
    AddIdentity();
    AddField(*country, "Code", "String");
    AddTypedKey(*country, 0, {{"Code", "String"}});
    const Lines lines = RetrieveIdentity();
    const std::string print =
        "Debug.Print \"Country - RetrieveIdentity Execution Time: \" & Format(EndTime - "
        "StartTime, \"Fixed\")";
    const auto start = std::find(lines.begin(), lines.end(), "    StartTime = Timer");
    ASSERT_NE(start, lines.end());
    EXPECT_EQ(start[-1], "    Dim SQL as String");
    const auto notFound = std::find(lines.begin(), lines.end(), "        RetrieveIdentity = False");
    // The four lines after the not-found assignment close the recordset, time, print and exit, so
    // the early exit is timed too; the normal path after End If times and prints before its own
    // .Close.
    EXPECT_EQ(Lines(notFound + 1, notFound + 5), (Lines{"        .Close", "        EndTime = Timer",
                                                        "        " + print, "        Exit Function"}));
    EXPECT_EQ(Lines(notFound + 5, notFound + 9),
              (Lines{"    End If", "    EndTime = Timer", "    " + print, "    .Close"}));
}

TEST_F(RetrieveIdentityMethodTest, TheDispatcherAddsTheClearItCalls) {
    AddIdentity();
    AddField(*country, "Code", "String");
    AddTypedKey(*country, 0, {{"Code", "String"}});
    // Declaring RetrieveIdentity without a Clear method forces the generator to supply Clear when
    // the class section is written.
    AddBuiltInMethod(*country, "RetrieveIdentity", {}, "Long");
    const Lines section = Section(*country);
    EXPECT_EQ(std::count(section.begin(), section.end(), "Public Sub Clear()"), 1);
    // The added Clear stands last, after the method that calls it.
    EXPECT_GT(std::find(section.begin(), section.end(), "Public Sub Clear()"),
              std::find(section.begin(), section.end(), "    Clear"));
    EXPECT_EQ(generator.RunWarnings,
              "The RetrieveIdentity Method requires the clear method which was not included "
              "in the class definition. It has been added.");
    // The added Clear is also registered in the class's method collection, not only written into
    // the section text.
    EXPECT_TRUE(country->MOXMethods()->Item("Clear"));
}

} // namespace

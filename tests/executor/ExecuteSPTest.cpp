/*
 * Exercises ExecuteSP against PostgreSQL. ExecuteSP takes a JOVSP directive by reference and runs
 * the routine named by SPName with the parameters in its Params container. On success it writes
 * each output and input/output value back into that parameter's V attribute and returns a
 * recordset. On failure it returns null and replaces the whole directive with an error document.
 * The fixture builds directives with Directive, reads values back with Value, and uses Count on
 * the audit table to tell whether a routine's writes were kept.
 */
#include "CSProcess.h"
#include "ErrorInformation.h"
#include "ExecutorDatabase.h"
#include "RecordingObjectContext.h"
#include "db/DbError.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using TestDatabases::Kind;

// SQLite has no stored procedures: these run against PostgreSQL, with a
// function that has input/output and output parameters, a function that
// returns rows, a procedure (called with CALL) and a function that fails
// after it has written.
class ExecuteSPTest : public testing::Test {
protected:
    // With amount 50 and total 100, add_tax sets tax to 50 / 10 = 5 and total to 100 + 50 + 5 =
    // 155. write_then_fail inserts into audit before raising, so an empty audit table afterwards
    // shows that the insert was not committed.
    ExecuteSPTest() {
        database.Execute("CREATE TABLE audit (note text)");
        database.Execute(
            "CREATE FUNCTION add_tax(amount numeric, INOUT total numeric, OUT tax numeric) AS $$ "
            "BEGIN tax := amount / 10; total := total + amount + tax; END $$ LANGUAGE plpgsql");
        database.Execute("CREATE FUNCTION numbers(upto integer) RETURNS TABLE(n integer, name text) AS "
                         "'SELECT g, ''n'' || g FROM generate_series(1, upto) AS g' LANGUAGE sql");
        database.Execute(
            "CREATE PROCEDURE \"Split Total\"(amount integer, INOUT total integer, OUT label text) "
            "LANGUAGE plpgsql AS $$ BEGIN total := total + amount; label := 'of ' || amount; "
            "INSERT INTO audit VALUES (label); END $$");
        // long_text gives n - 1 x's followed by a y, so n = 5000 gives 5000 characters whose final
        // y shows that the tail was not cut.
        database.Execute("CREATE FUNCTION long_text(n integer, OUT body text) AS "
                         "'SELECT repeat(''x'', n - 1) || ''y''' LANGUAGE sql");
        database.Execute(
            "CREATE FUNCTION some_bytes(OUT b bytea) AS 'SELECT ''\\x00ff0041''::bytea' LANGUAGE sql");
        database.Execute(
            "CREATE FUNCTION write_then_fail(n integer) RETURNS integer AS $$ BEGIN "
            "INSERT INTO audit VALUES ('written'); RAISE EXCEPTION 'failed after writing'; END $$ "
            "LANGUAGE plpgsql");
    }

    // Attributes and parameters are spliced in raw, so each case must supply well-formed XML
    // itself.
    std::string Directive(const std::string& attributes, const std::string& parameters) const {
        return "<JOVSP CON=\"" + database.ConnectionString() + "\" " + attributes + "><Params>" + parameters +
               "</Params></JOVSP>";
    }
    // Walks from the root to its first child (the Params container) and then to the named child.
    // pugixml yields empty nodes and attributes for missing ones, so an unparsable reply or an
    // absent parameter gives an empty string rather than throwing.
    static std::string Value(const std::string& reply, const char* parameter) {
        pugi::xml_document document;
        document.load_string(reply.c_str());
        return document.first_child().first_child().child(parameter).attribute("V").value();
    }
    std::string Count() { return database.Rows("SELECT COUNT(*) FROM audit").at(0); }

    ExecutorDatabase database{Kind::PostgreSQL};
    JOVCS::CSProcess process;
};

// D is 1 for amount, 3 for total and 2 for tax, matching add_tax's input, INOUT and OUT
// parameters; NS and PC are empty only on the output parameter.
const std::string AddTaxParameters = "<amount V=\"50\" D=\"1\" T=\"131\" SZ=\"\" NS=\"2\" PC=\"10\"/>"
                                     "<total V=\"100\" D=\"3\" T=\"131\" SZ=\"\" NS=\"2\" PC=\"10\"/>"
                                     "<tax V=\"\" D=\"2\" T=\"131\" SZ=\"\" NS=\"\" PC=\"\"/>";

// DiscardRecordset True still gives a recordset object, only a closed one. The input value and
// RecordsAffected, an attribute outside the parameters, come back as sent.
TEST_F(ExecuteSPTest, OutputAndInputOutputValuesAreWrittenBackIntoTheDirective) {
    std::string directive =
        Directive("Timeout=\"60\" SPName=\"add_tax\" DiscardRecordset=\"True\" RecordsAffected=\"7\"",
                  AddTaxParameters);
    const std::shared_ptr<JOVCS::Recordset> rows = process.ExecuteSP(directive);
    // This is checked first because a failure would have replaced the directive with an <ERROR>
    // document.
    ASSERT_TRUE(directive.starts_with("<JOVSP")) << directive;
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(rows->IsOpen());
    EXPECT_EQ(Value(directive, "amount"), "50");
    EXPECT_DOUBLE_EQ(std::stod(Value(directive, "total")), 155.0);
    EXPECT_DOUBLE_EQ(std::stod(Value(directive, "tax")), 5.0);
    EXPECT_NE(directive.find("RecordsAffected=\"7\""), std::string::npos);
}

// The name is schema-qualified and bracketed around a space, and it names a procedure rather than
// a function. The audit row the procedure inserts is read back through the fixture's own
// connection, which shows that the work was committed.
TEST_F(ExecuteSPTest, AProcedureIsCalledAndItsWorkCommitted) {
    std::string directive =
        Directive("Timeout=\"0\" SPName=\"public.[Split Total]\" DiscardRecordset=\"false\"",
                  "<amount V=\"5\" D=\"1\" T=\"3\" SZ=\"\" NS=\"\" PC=\"\"/>"
                  "<total V=\"10\" D=\"3\" T=\"3\" SZ=\"\" NS=\"\" PC=\"\"/>"
                  "<label V=\"\" D=\"2\" T=\"202\" SZ=\"20\" NS=\"\" PC=\"\"/>");
    const std::shared_ptr<JOVCS::Recordset> rows = process.ExecuteSP(directive);
    ASSERT_NE(rows, nullptr) << directive;
    EXPECT_FALSE(rows->IsOpen());
    EXPECT_EQ(Value(directive, "total"), "15");
    EXPECT_EQ(Value(directive, "label"), "of 5");
    EXPECT_EQ(database.Rows("SELECT note FROM audit"), std::vector<std::string>{"of 5"});
}

// The executor is destroyed in the inner block before the rows are read. The recordset keeps its
// three rows, and the third row's name is 'n' || 3, that is "n3".
TEST_F(ExecuteSPTest, TheRowsOutliveTheExecutor) {
    std::shared_ptr<JOVCS::Recordset> rows;
    std::string directive = Directive("Timeout=\"60\" SPName=\"numbers\" DiscardRecordset=\"False\"",
                                      "<upto V=\"3\" D=\"1\" T=\"3\" SZ=\"\" NS=\"\" PC=\"\"/>");
    {
        JOVCS::CSProcess executor;
        rows = executor.ExecuteSP(directive);
    }
    ASSERT_NE(rows, nullptr) << directive;
    ASSERT_EQ(rows->RecordCount(), 3u);
    EXPECT_EQ(rows->Get(2, "name"), JOVCS::FieldValue("n3"));
    EXPECT_EQ(Value(directive, "upto"), "3");
}

// The log row must hold the directive exactly as sent, before output values were written into it,
// so an untouched copy is kept in sent. The context records two connections created and nothing
// else, so no vote follows a logged success.
TEST_F(ExecuteSPTest, ALoggedCallKeepsTheValuesAsSentAndCastsNoSuccessVote) {
    auto context = std::make_shared<RecordingObjectContext>();
    process.Activate(context);
    const std::string sent =
        Directive("Timeout=\"60\" LogToDB=\"" + database.ConnectionString() +
                      "\" LogToTable=\"TransactionAuditTrail\" User=\"ann\" SPName=\"add_tax\" "
                      "DiscardRecordset=\"True\"",
                  AddTaxParameters);
    std::string directive = sent;
    ASSERT_NE(process.ExecuteSP(directive), nullptr) << directive;
    EXPECT_EQ(database.LogRows(), std::vector<std::string>{"1|1|ann|" + sent});
    EXPECT_EQ(context->Calls, (std::vector<std::string>{"CreateInstance ADODB.Connection",
                                                        "CreateInstance ADODB.Connection"}));
}

// The error document carries the database's message, the last call the context saw is SetAbort,
// and the audit count of 0 shows that the row inserted before the exception was not committed.
TEST_F(ExecuteSPTest, AFailureDuringTheCallLeavesNothingCommittedAndVotesAbort) {
    auto context = std::make_shared<RecordingObjectContext>();
    process.Activate(context);
    std::string directive = Directive("Timeout=\"60\" SPName=\"write_then_fail\" DiscardRecordset=\"True\"",
                                      "<n V=\"1\" D=\"1\" T=\"3\" SZ=\"\" NS=\"\" PC=\"\"/>");
    EXPECT_EQ(process.ExecuteSP(directive), nullptr);
    EXPECT_TRUE(directive.starts_with("<ERROR><Description>")) << directive;
    EXPECT_NE(directive.find("failed after writing"), std::string::npos) << directive;
    EXPECT_EQ(context->Calls.back(), "SetAbort");
    EXPECT_EQ(Count(), "0");
}

// The name reaches the application's own function as the catalogue spells
// it, in its own schema, also where a function of the database's own has the
// same name and arguments (version()).
TEST_F(ExecuteSPTest, TheNameReachesTheApplicationsFunctionAsTheCatalogueSpellsIt) {
    // This version shadows the built-in function of the same name and signature.
    database.Execute("CREATE FUNCTION \"Greeting\"(OUT g text) AS 'SELECT ''hello''' LANGUAGE sql");
    database.Execute("CREATE FUNCTION version(OUT g text) AS 'SELECT ''application''' LANGUAGE sql");
    // These names hold a backslash and a percent sign, which would act as pattern or escape
    // characters if the name were matched by pattern.
    database.Execute("CREATE FUNCTION \"\\%Total\"(OUT g text) AS 'SELECT ''odd''' LANGUAGE sql");
    database.Execute("CREATE FUNCTION \"Größe\"(OUT g text) AS 'SELECT ''size''' LANGUAGE sql");
    database.Execute("CREATE FUNCTION \"Äpfel\"(OUT g text) AS 'SELECT ''apples''' LANGUAGE sql");
    database.Execute("CREATE FUNCTION \"\\abc\"(OUT g text) AS 'SELECT ''backslash''' LANGUAGE sql");
    // Unquoted and bracketed spellings in any ASCII case find the quoted mixed-case names, and
    // PUBLIC.Version reaches the application's version. In GRößE only G, R and E fold, so it still
    // matches Größe; ÄPFEL matches because Ä is the same in both.
    const std::pair<const char*, const char*> cases[] = {
        {"Greeting", "hello"},
        {"greeting", "hello"},
        {"[GREETING]", "hello"},
        {"version", "application"},
        {"PUBLIC.Version", "application"},
        // The beginning of a name compared stands for itself, not a pattern.
        {"\\%TOTAL", "odd"},
        {"GRößE", "size"},
        // Letter case is ASCII letters' only, whatever the database's collation.
        {"Äpfel", "apples"},
        {"ÄPFEL", "apples"},
        {"\\ABC", "backslash"},
    };
    // Each round builds a fresh directive, since ExecuteSP rewrites the one it is given.
    for (const auto& [name, value] : cases) {
        std::string directive =
            Directive("Timeout=\"60\" SPName=\"" + std::string(name) + "\" DiscardRecordset=\"True\"",
                      "<g V=\"\" D=\"2\" T=\"200\" SZ=\"40\" NS=\"\" PC=\"\"/>");
        ASSERT_NE(process.ExecuteSP(directive), nullptr) << directive;
        EXPECT_EQ(Value(directive, "g"), value) << name;
    }
}

// Only a procedure or function that the data source lists as the
// application's is called: none of the database's own, whatever the name.
TEST_F(ExecuteSPTest, AFunctionOfTheDatabasesOwnIsRefused) {
    // Built-in functions are refused whatever their case and whether qualified or not, as are now
    // and an information_schema function. numbers.pg_read_file puts an existing routine's name
    // where the schema goes.
    for (const char* name : {"pg_read_file", "pg_catalog.pg_read_file", "PG_READ_FILE", "now",
                             "information_schema._pg_char_max_length", "numbers.pg_read_file"}) {
        std::string directive =
            Directive("Timeout=\"60\" SPName=\"" + std::string(name) + "\" DiscardRecordset=\"False\"",
                      "<file V=\"PG_VERSION\" D=\"1\" T=\"200\" SZ=\"\" NS=\"\" PC=\"\"/>");
        EXPECT_EQ(process.ExecuteSP(directive), nullptr) << name;
        EXPECT_NE(
            directive.find("<Number>" + std::to_string(JOVCS::ExecutorErrors::RefusedName) + "</Number>"),
            std::string::npos)
            << directive;
        EXPECT_NE(directive.find("lists as the application's"), std::string::npos) << directive;
    }
}

// Output values come back whole, whatever room SZ declares: a long text in
// full, a binary value with its NUL bytes in hexadecimal.
TEST_F(ExecuteSPTest, LongAndBinaryOutputValuesComeBackWhole) {
    // SZ is tried empty, smaller than the value, at the 32-bit maximum and very large; in every
    // case the 5000-character body comes back entire.
    for (const char* SZ : {"", "20", "2147483647", "300000000"}) {
        std::string directive =
            Directive("Timeout=\"60\" SPName=\"long_text\" DiscardRecordset=\"True\"",
                      "<n V=\"5000\" D=\"1\" T=\"3\" SZ=\"\" NS=\"\" PC=\"\"/><body V=\"\" "
                      "D=\"2\" T=\"201\" SZ=\"" +
                          std::string(SZ) + "\" NS=\"\" PC=\"\"/>");
        ASSERT_NE(process.ExecuteSP(directive), nullptr) << directive;
        EXPECT_EQ(Value(directive, "body"), std::string(4999, 'x') + "y") << "SZ=" << SZ;
    }
    std::string directive = Directive("Timeout=\"60\" SPName=\"some_bytes\" DiscardRecordset=\"True\"",
                                      "<b V=\"\" D=\"2\" T=\"205\" SZ=\"\" NS=\"\" PC=\"\"/>");
    ASSERT_NE(process.ExecuteSP(directive), nullptr) << directive;
    // The bytes come back as uppercase hexadecimal with no separators, zero bytes included.
    EXPECT_EQ(Value(directive, "b"), "00FF0041");
}

// Numbers and Booleans in attributes convert as the language converts text.
TEST_F(ExecuteSPTest, AttributesConvertAsTheLanguageConvertsText) {
    // Blanks around a value, a decimal point, an exponent (PC 1E1 is 10), a fractional NS or SZ
    // and a leading blank before true are all accepted. The call then gives the same total as with
    // plain attributes.
    std::string directive = Directive("Timeout=\" 60.0 \" SPName=\"add_tax\" DiscardRecordset=\" true\"",
                                      "<amount V=\"50\" D=\"1.0\" T=\" 131\" SZ=\"\" NS=\"2\" PC=\"1E1\"/>"
                                      "<total V=\"100\" D=\"3\" T=\"131\" SZ=\"\" NS=\"2.4\" PC=\"10\"/>"
                                      "<tax V=\"\" D=\"2\" T=\"131\" SZ=\"0.5\" NS=\"\" PC=\"\"/>");
    ASSERT_NE(process.ExecuteSP(directive), nullptr) << directive;
    EXPECT_DOUBLE_EQ(std::stod(Value(directive, "total")), 155.0);
}

// The parameter container is the root's first child: anything else there
// breaks the directive instead of standing in for it.
TEST_F(ExecuteSPTest, AContainerAfterACommentOrTextIsRefused) {
    // write_then_fail would fail with the database's own error if it were reached, so the
    // InvalidDirective number shows that the directive was refused before any call.
    for (const char* first : {"<!-- parameters -->", "stray"}) {
        std::string directive =
            "<JOVSP CON=\"" + database.ConnectionString() +
            "\" Timeout=\"1\" SPName=\"write_then_fail\" DiscardRecordset=\"1\">" + first +
            "<Params><n V=\"1\" D=\"1\" T=\"3\" SZ=\"\" NS=\"\" PC=\"\"/></Params></JOVSP>";
        EXPECT_EQ(process.ExecuteSP(directive), nullptr);
        EXPECT_NE(directive.find("<Number>" + std::to_string(JOVCS::ExecutorErrors::InvalidDirective)),
                  std::string::npos)
            << directive;
    }
}

// Says defaults to empty, and find on an empty string returns 0, so a case without Says checks no
// description text.
struct FaultCase {
    const char* Name;
    const char* Attributes;
    const char* Parameters;
    std::int32_t Number;   // 0: the database's own
    const char* Says = ""; // a part of the error's description, where it matters
};

// PrintToStringParamName prints each case through this, so each Name becomes a test name and may
// hold only letters, digits and underscores.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.Name;
}

class ExecuteSPFault : public ExecuteSPTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(ExecuteSPFault, GivesTheErrorDocumentAndNoRecordset) {
    std::string directive = Directive(GetParam().Attributes, GetParam().Parameters);
    EXPECT_EQ(process.ExecuteSP(directive), nullptr);
    ASSERT_TRUE(directive.starts_with("<ERROR><Description>")) << directive;
    EXPECT_NE(directive.find(GetParam().Says), std::string::npos) << directive;
    if (GetParam().Number != 0) {
        EXPECT_NE(directive.find("<Number>" + std::to_string(GetParam().Number) + "</Number>"),
                  std::string::npos)
            << directive;
    }
    EXPECT_EQ(Count(), "0"); // the audit table is still there, and empty
}

const char* const Amount = "<amount V=\"5\" D=\"1\" T=\"3\" SZ=\"\" NS=\"\" PC=\"\"/>";

// Timeout must be a whole number within 32 bits: soon and 6 0 are refused, unlike the outer blanks
// accepted above, and 3e9 and ±99999999999 are refused by naming the limit they pass. SQL in
// SPName and an unknown routine are refused as names. numbers;1 is a numbered-procedure form,
// which is not supported outside SQL Server. NS 300, a missing PC, direction 5 and text in the
// container are refused as directives, and type 12 by the database layer as a parameter.
INSTANTIATE_TEST_SUITE_P(
    ExecuteSP, ExecuteSPFault,
    testing::Values(
        FaultCase{"TimeoutNotANumber", "Timeout=\"soon\" SPName=\"numbers\" DiscardRecordset=\"False\"", "",
                  JOVCS::ExecutorErrors::InvalidDirective, "The Timeout \"soon\" is not a whole number."},
        FaultCase{"TimeoutWithInnerBlank", "Timeout=\"6 0\" SPName=\"numbers\" DiscardRecordset=\"False\"",
                  "", JOVCS::ExecutorErrors::InvalidDirective},
        FaultCase{"TimeoutOutOfRange", "Timeout=\"3e9\" SPName=\"numbers\" DiscardRecordset=\"False\"", "",
                  JOVCS::ExecutorErrors::InvalidDirective,
                  "The Timeout \"3e9\" is too large: it is at most 2147483647."},
        FaultCase{"TimeoutBeyond32Bits",
                  "Timeout=\"99999999999\" SPName=\"numbers\" DiscardRecordset=\"False\"", "",
                  JOVCS::ExecutorErrors::InvalidDirective,
                  "The Timeout \"99999999999\" is too large: it is at most 2147483647."},
        FaultCase{"TimeoutBelow32Bits",
                  "Timeout=\"-99999999999\" SPName=\"numbers\" DiscardRecordset=\"False\"", "",
                  JOVCS::ExecutorErrors::InvalidDirective,
                  "The Timeout \"-99999999999\" is too small: it is at least -2147483648."},
        FaultCase{"DiscardRecordsetNotABoolean",
                  "Timeout=\"1\" SPName=\"numbers\" DiscardRecordset=\"maybe\"", "",
                  JOVCS::ExecutorErrors::InvalidDirective},
        FaultCase{"MissingSPName", "Timeout=\"1\" DiscardRecordset=\"True\"", "",
                  JOVCS::ExecutorErrors::MissingAttribute},
        FaultCase{"SPNameWithSql",
                  "Timeout=\"1\" SPName=\"numbers(1); DROP TABLE audit; --\" DiscardRecordset=\"True\"", "",
                  JOVCS::ExecutorErrors::RefusedName},
        FaultCase{"NumberedOutsideSqlServer", "Timeout=\"1\" SPName=\"numbers;1\" DiscardRecordset=\"True\"",
                  "<upto V=\"3\" D=\"1\" T=\"3\" SZ=\"\" NS=\"\" PC=\"\"/>", db::DbErrors::NotSupported},
        FaultCase{"ScaleOutOfRange", "Timeout=\"1\" SPName=\"numbers\" DiscardRecordset=\"True\"",
                  "<upto V=\"3\" D=\"1\" T=\"3\" SZ=\"\" NS=\"300\" PC=\"\"/>",
                  JOVCS::ExecutorErrors::InvalidDirective},
        FaultCase{"ParameterWithoutPrecision", "Timeout=\"1\" SPName=\"numbers\" DiscardRecordset=\"True\"",
                  "<upto V=\"3\" D=\"1\" T=\"3\" SZ=\"\" NS=\"\"/>", JOVCS::ExecutorErrors::InvalidDirective},
        FaultCase{"UnknownDirection", "Timeout=\"1\" SPName=\"numbers\" DiscardRecordset=\"True\"",
                  "<upto V=\"3\" D=\"5\" T=\"3\" SZ=\"\" NS=\"\" PC=\"\"/>",
                  JOVCS::ExecutorErrors::InvalidDirective},
        FaultCase{"UnknownDataType", "Timeout=\"1\" SPName=\"numbers\" DiscardRecordset=\"True\"",
                  "<upto V=\"3\" D=\"1\" T=\"12\" SZ=\"\" NS=\"\" PC=\"\"/>", db::DbErrors::InvalidParameter},
        FaultCase{"ContainerHoldsText", "Timeout=\"1\" SPName=\"numbers\" DiscardRecordset=\"True\"", "text",
                  JOVCS::ExecutorErrors::InvalidDirective},
        FaultCase{"MissingProcedure", "Timeout=\"1\" SPName=\"no_such\" DiscardRecordset=\"True\"", Amount,
                  JOVCS::ExecutorErrors::RefusedName}),
    testing::PrintToStringParamName());

// The whole directive must equal the error document, with the fields not named left at their
// defaults, so this pins the exact text rather than only its number.
TEST_F(ExecuteSPTest, ADirectiveWithoutParameterContainerFails) {
    std::string directive = "<JOVSP CON=\"" + database.ConnectionString() +
                            "\" Timeout=\"1\" SPName=\"numbers\" DiscardRecordset=\"1\"/>";
    EXPECT_EQ(process.ExecuteSP(directive), nullptr);
    EXPECT_EQ(directive, JOVCS::ErrorDocument({.Number = JOVCS::ExecutorErrors::InvalidDirective,
                                               .Description = "The directive has no parameter container.",
                                               .Source = "JOVCS.CSProcess"}));
}

} // namespace

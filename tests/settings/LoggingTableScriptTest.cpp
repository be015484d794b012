/*
 * Checks the statements and script text for the transaction log table. It compares the default
 * script byte for byte with a fixture file, checks the constraint and index names derived from the
 * table name, shows that blanks in the name are kept as typed, and lists which names are refused
 * along with the refusal text.
 */
#include "LoggingTableScript.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace LoggingTableScript;

// Each search restarts one character after the last match, so overlapping matches are counted too.
std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

TEST(LoggingTableScript, DefaultScriptIsTheDesignedFileByteForByte) {
    const std::string script = ScriptText(DesignedStatements("TransactionAuditTrail"));
    ExpectGolden(script, FixturePath("settings/TransactionAuditTrail.sql"));
    // 20 CRLF pairs and 20 LF characters in total mean every line break is CRLF and none is a bare
    // LF.
    EXPECT_EQ(Count(script, "\r\n"), 20u);
    EXPECT_EQ(Count(script, "\n"), 20u);
    EXPECT_TRUE(
        script.ends_with(")  ON [PRIMARY]\r\nGO\r\nCREATE  INDEX [IX_TransactionAuditTrailRecordedOn] ON "
                         "[dbo].[TransactionAuditTrail]([RecordedOn]) ON [PRIMARY]\r\nGO\r\n"));
}

TEST(LoggingTableScript, ConstraintNamesOfTheDefaultTable) {
    // Defaults are named DF_<table>_<column>, the unique constraint IX_<table>ID and the index
    // IX_<table>RecordedOn.
    const ConstraintNames names = NamesOf("TransactionAuditTrail");
    EXPECT_EQ(names.TransactionXMLDefault, "DF_TransactionAuditTrail_TransactionXML");
    EXPECT_EQ(names.RecordedOnDefault, "DF_TransactionAuditTrail_RecordedOn");
    EXPECT_EQ(names.CompleteDefault, "DF_TransactionAuditTrail_Complete");
    EXPECT_EQ(names.UniqueID, "IX_TransactionAuditTrailID");
    EXPECT_EQ(names.RecordedOnIndex, "IX_TransactionAuditTrailRecordedOn");
}

// Blanks stay in the brackets and in every name, as typed.
TEST(LoggingTableScript, NameWithBlanksGoesInUnchanged) {
    // The three statements are the table, the constraints added by ALTER TABLE and the RecordedOn
    // index, in that order.
    const Statements statements = DesignedStatements("Order Log");
    EXPECT_TRUE(statements[0].starts_with("CREATE TABLE [dbo].[Order Log] (\r\n"));
    EXPECT_TRUE(statements[1].starts_with("ALTER TABLE [dbo].[Order Log] WITH NOCHECK ADD\r\n"
                                          "CONSTRAINT [DF_Order Log_TransactionXML] DEFAULT ('<Empty>') FOR "
                                          "[TransactionXML],\r\n"
                                          "CONSTRAINT [DF_Order Log_RecordedOn] DEFAULT (getdate()) FOR "
                                          "[RecordedOn],\r\n"
                                          "CONSTRAINT [DF_Order Log_Complete] DEFAULT (0) FOR [Complete],\r\n"
                                          "CONSTRAINT [IX_Order LogID] UNIQUE  NONCLUSTERED \r\n"));
    EXPECT_EQ(statements[2],
              "CREATE  INDEX [IX_Order LogRecordedOn] ON [dbo].[Order Log]([RecordedOn]) ON [PRIMARY]");
}

TEST(LoggingTableScript, NamesTheStatementsCannotCarryAreRefused) {
    // Refused are empty and blank-only names, brackets, double quotes, tab, CR/LF and 0x7F.
    // Surrounding blanks and a byte above 0x7F are accepted.
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {"  ", false},
        {"a]b", false},
        {"a[b", false},
        {"a\"b", false},
        {"a\tb", false},
        {"a\r\nb", false},
        {std::string("a\x7f"), false},
        {"Order Log", true},
        {" x ", true},
        {"TransactionAuditTrail", true},
        {"Caf\xe9", true},
    };
    for (const auto& [name, valid] : cases) {
        EXPECT_EQ(IsValidTableName(name), valid) << name;
    }
    EXPECT_EQ(InvalidTableNameText("a]b"),
              "The Transaction Logging Table name 'a]b' is invalid. Please change the Table Name.");
}

} // namespace

/*
 * Table-driven tests of the SQL text checks. They cover reading table and procedure names, listing
 * the schema/name splits a text may mean, recognising the databases' own schemas, the
 * one-statement rule for conditions, the keyword a reading query must start with, and splitting a
 * Delete query into table, alias and condition. Each case pairs an input text with the expected
 * result, where nullopt means the text is refused. Parts reduces a name to a comparable
 * schema/name pair, so every suite compares results the same way.
 */
#include "SqlText.h"
#include "ObjectNames.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using Name = std::optional<std::pair<std::string, std::string>>; // schema, name

// Dropping the quoted flags lets EXPECT_EQ compare and print the result as a plain optional pair.
Name Parts(const std::optional<db::ObjectName>& name) {
    return name ? Name{{name->Schema, name->Name}} : std::nullopt;
}

struct NameCase {
    const char* Text;
    Name Expected;
};

// googletest calls this overload to show a failing case by its input text instead of its bytes.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.Text;
}

class TableName : public testing::TestWithParam<NameCase> {};

TEST_P(TableName, IsReadAsATableNameOrRefused) {
    EXPECT_EQ(Parts(JOVCS::TableNameOf(GetParam().Text)), GetParam().Expected);
}

// Inside brackets a doubled ] stands for one ], so "[Log]]; DROP TABLE Orders; --]" is a single
// name that holds the rest of the text. In "\"Ord\"ers\"", by contrast, the inner quote is not
// doubled, so the name is refused. A ";1" suffix is refused here even though procedure names
// accept it.
INSTANTIATE_TEST_SUITE_P(
    ObjectNames, TableName,
    testing::Values(
        NameCase{"TransactionAuditTrail", Name{{"", "TransactionAuditTrail"}}},
        NameCase{"dbo.TransactionAuditTrail", Name{{"dbo", "TransactionAuditTrail"}}},
        NameCase{"[dbo].[Audit Trail]", Name{{"dbo", "Audit Trail"}}},
        NameCase{"\"Audit\".\"Trail; x\"", Name{{"Audit", "Trail; x"}}},
        NameCase{"_log$2", Name{{"", "_log$2"}}}, NameCase{"", std::nullopt}, NameCase{"2log", std::nullopt},
        NameCase{"Audit Trail", std::nullopt}, NameCase{"Log; DROP TABLE Orders", std::nullopt},
        NameCase{"Log WHERE 1=0", std::nullopt}, NameCase{"Log--", std::nullopt},
        NameCase{"[Log]]; DROP TABLE Orders; --]", Name{{"", "Log]; DROP TABLE Orders; --"}}},
        NameCase{"\"Ord\"\"ers\"", Name{{"", "Ord\"ers"}}}, NameCase{"[Ord]]ers]", Name{{"", "Ord]ers"}}},
        NameCase{"\"Ord\"ers\"", std::nullopt}, NameCase{"[]", std::nullopt}, NameCase{"[Log", std::nullopt},
        NameCase{"a.b.c", std::nullopt}, NameCase{"a.", std::nullopt}, NameCase{"Orders;1", std::nullopt}));

// A bare part goes into SQL as written; a quoted one keeps its quoting.
TEST(ObjectNames, MarkWhichPartsWereQuoted) {
    const std::optional<db::ObjectName> bare = JOVCS::TableNameOf("Sales.Orders");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->SchemaQuoted);
    EXPECT_FALSE(bare->NameQuoted);
    const std::optional<db::ObjectName> quoted = JOVCS::TableNameOf("Sales.\"Orders\"");
    ASSERT_TRUE(quoted);
    EXPECT_FALSE(quoted->SchemaQuoted);
    EXPECT_TRUE(quoted->NameQuoted);
    const std::optional<db::ObjectName> bracketed = JOVCS::TableNameOf("[Sales].Orders");
    ASSERT_TRUE(bracketed);
    EXPECT_TRUE(bracketed->SchemaQuoted);
    EXPECT_FALSE(bracketed->NameQuoted);
}

// A text that is no name as written is split at each dot into a schema and
// one name, then tried whole, as the code writers read it; one with a blank
// or a leading digit, which they take whole, is tried whole first. A name as
// written is only itself.
TEST(ObjectNames, ATextMeansItsNameOrASchemaAndTheRestOrItsWhole) {
    using Parts = std::vector<std::pair<std::string, std::string>>;
    // Lists the schema/name pairs in the order NamesMeant offers them to be tried.
    const auto meant = [](std::string_view text) {
        Parts parts;
        for (const db::ObjectName& name : JOVCS::NamesMeant(text)) {
            parts.emplace_back(name.Schema, name.Name);
        }
        return parts;
    };
    EXPECT_EQ(meant("jabberd.\"roster-items\""), (Parts{{"jabberd", "roster-items"}}));
    // The dash means the text is not a name as written, so the split at the dot comes first and
    // the whole text second.
    EXPECT_EQ(meant("jabberd.roster-items"),
              (Parts{{"jabberd", "roster-items"}, {"", "jabberd.roster-items"}}));
    // Each dot gives one split, tried from left to right: after the first dot, after the second,
    // and then the whole text.
    EXPECT_EQ(meant("a.b.c-d"), (Parts{{"a", "b.c-d"}, {"a.b", "c-d"}, {"", "a.b.c-d"}}));
    EXPECT_EQ(meant("Order Lines"), (Parts{{"", "Order Lines"}}));
    // The blank puts the whole text first and the split after it; "2004.Q-1" on the next line does
    // the same because of its leading digit.
    EXPECT_EQ(meant("Sales 2004.Q-1"), (Parts{{"", "Sales 2004.Q-1"}, {"Sales 2004", "Q-1"}}));
    EXPECT_EQ(meant("2004.Q-1"), (Parts{{"", "2004.Q-1"}, {"2004", "Q-1"}}));
    // Splitting here would leave an empty schema or an empty name, so only the whole text is
    // offered.
    EXPECT_EQ(meant(".x-y."), (Parts{{"", ".x-y."}}));
    EXPECT_EQ(meant(""), Parts{});
    // The ";2" suffix becomes Number, and the name before it is offered once, as dbo.Orders.
    const JOVCS::ProcedureNames numbered = JOVCS::ProcedureNamesOf("dbo.Orders;2");
    EXPECT_EQ(numbered.Number, 2);
    ASSERT_EQ(numbered.Names.size(), 1u);
    EXPECT_EQ(numbered.Names[0].Schema, "dbo");
    // With no suffix Number is 0, and the dash again gives two candidates, the split first.
    const JOVCS::ProcedureNames dashed = JOVCS::ProcedureNamesOf("jabberd.count-roster");
    EXPECT_EQ(dashed.Number, 0);
    ASSERT_EQ(dashed.Names.size(), 2u);
    EXPECT_EQ(dashed.Names[0].Schema, "jabberd");
    EXPECT_EQ(dashed.Names[0].Name, "count-roster");
}

// The catalogue lookups of Table, LogToTable, SPName and Delete's table never
// find an object of the database's own schemas: PostgreSQL's on every data
// source, SQL Server's on SQL Server only.
TEST(ObjectNames, TheDatabasesOwnSchemasAreNeverTheApplications) {
    const std::string sqlServer = "Microsoft SQL Server";
    // On SQL Server the check ignores case: sys, SYS and both spellings of INFORMATION_SCHEMA all
    // count as system schemas.
    for (const char* schema : {"sys", "SYS", "INFORMATION_SCHEMA", "information_schema", "pg_catalog"}) {
        EXPECT_TRUE(db::IsSystemSchema(schema, sqlServer)) << schema;
    }
    // An empty DBMS name still treats PostgreSQL's schemas as system ones.
    for (const char* dbms : {"PostgreSQL", "SQLite", ""}) {
        EXPECT_TRUE(db::IsSystemSchema("pg_catalog", dbms)) << dbms;
        EXPECT_TRUE(db::IsSystemSchema("pg_toast", dbms)) << dbms;
        EXPECT_TRUE(db::IsSystemSchema("information_schema", dbms)) << dbms;
        // Another server's application may call a schema so.
        EXPECT_FALSE(db::IsSystemSchema("sys", dbms)) << dbms;
    }
    // Names that merely start like sys, such as "system" and "sysadmin", are not system schemas.
    for (const char* schema : {"dbo", "", "Sales", "system", "sysadmin"}) {
        EXPECT_FALSE(db::IsSystemSchema(schema, sqlServer)) << schema;
    }
}

struct ProcedureCase {
    const char* Text;
    Name Expected;
    int Number;
};

void PrintTo(const ProcedureCase& c, std::ostream* out) {
    *out << c.Text;
}

class ProcedureName : public testing::TestWithParam<ProcedureCase> {};

TEST_P(ProcedureName, IsReadAsAProcedureNameOrRefused) {
    // Number is compared only when the name was accepted, because refused cases carry a 0
    // placeholder.
    const std::optional<JOVCS::ProcedureName> name = JOVCS::ProcedureNameOf(GetParam().Text);
    EXPECT_EQ(name ? Parts(name->Name) : std::nullopt, GetParam().Expected);
    if (name) {
        EXPECT_EQ(name->Number, GetParam().Number);
    }
}

// The number must be plain positive digits: no sign, no zero, no second suffix and nothing after
// it.
INSTANTIATE_TEST_SUITE_P(ObjectNames, ProcedureName,
                         testing::Values(ProcedureCase{"Orders", Name{{"", "Orders"}}, 0},
                                         ProcedureCase{"Orders;1", Name{{"", "Orders"}}, 1},
                                         ProcedureCase{"dbo.Orders;12", Name{{"dbo", "Orders"}}, 12},
                                         ProcedureCase{"[Orders];1", Name{{"", "Orders"}}, 1},
                                         ProcedureCase{"Orders;", std::nullopt, 0},
                                         ProcedureCase{"Orders;0", std::nullopt, 0},
                                         ProcedureCase{"Orders;-1", std::nullopt, 0},
                                         ProcedureCase{"Orders;+1", std::nullopt, 0},
                                         ProcedureCase{"Orders;1;2", std::nullopt, 0},
                                         ProcedureCase{"Orders;1 DROP", std::nullopt, 0},
                                         ProcedureCase{"Orders; DROP TABLE x", std::nullopt, 0},
                                         ProcedureCase{"Orders(1)", std::nullopt, 0}));

struct TextCase {
    std::string Sql;
    bool Accepted;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.Sql;
}

class OneStatement : public testing::TestWithParam<TextCase> {};

TEST_P(OneStatement, IsAcceptedOnlyWhenNoDatabaseCanReadMoreIntoIt) {
    EXPECT_EQ(JOVCS::IsOneStatement(GetParam().Sql), GetParam().Accepted);
}

// Quoted literals may contain ';' and "--", and brackets and doubled quotes are accepted. The
// load_extension cases show that the word is refused anywhere, even quoted or as a string value.
// In C++ "'a\\\\'" is the SQL 'a\\', which ends at the same quote whether or not a database reads
// backslash as an escape, so it passes; 'a\' would not. The s suffix keeps the NUL and the text
// after it inside the std::string.
INSTANTIATE_TEST_SUITE_P(
    SqlText, OneStatement,
    testing::Values(
        // What generated code writes.
        TextCase{"a.ID = 12", true},
        TextCase{"a.Name = 'O''Brien; -- x' AND a.[Order Date] = '1/2/2000'", true},
        TextCase{"SELECT a.*, b.Name AS LookupName FROM Orders a LEFT JOIN People b ON (a.P = b.ID)", true},
        TextCase{"a.Path = 'C:\\dir' AND a.Price$ > 0 AND \"a\".\"x\"\"y\" = 1", true},
        TextCase{"a.x IN (SELECT b.y FROM b WHERE b.z = '(')", true},
        // More than one statement, or a comment.
        TextCase{"load_extension('/tmp/x.so') IS NULL", false}, TextCase{"a.ID = LOAD_Extension('x')", false},
        TextCase{"\"load_extension\"('x') IS NULL", false}, TextCase{"[load_extension]('x') IS NULL", false},
        TextCase{"a.Name = 'load_extension'", false},
        // Functions that reach code, memory or files.
        TextCase{"fts3_tokenizer('simple') IS NULL", false},
        TextCase{"FTS3_Tokenizer('simple', x'4141414141414141') IS NULL", false},
        TextCase{"a.x = blob_import('/etc/passwd')", false},
        TextCase{"BLOB_EXPORT(a.x, '/tmp/x') = 1", false}, TextCase{"a.ID = 1; DROP TABLE Orders", false},
        TextCase{"a.ID = 1 -- rest", false}, TextCase{"a.ID = 1 /* rest */", false},
        TextCase{"a.ID = 1 # rest", false}, TextCase{"a.ID = 1\0; DROP TABLE Orders"s, false},
        // Leaving the parentheses a condition is put in.
        TextCase{"1=1) UNION SELECT (1", false}, TextCase{"(a.ID = 1", false},
        // Quoting that some database reads otherwise.
        TextCase{"a.x = 'open", false}, TextCase{"a.x = E'\\'' ; DROP TABLE t --'", false},
        TextCase{"a.x = 'a\\' ; DROP TABLE t; --'", false},
        TextCase{"a.x = $$'$$ ; DROP TABLE t; --'", false}, TextCase{"a.x = 1$$;$$", false},
        TextCase{"a.[x'] ; DROP TABLE t; --'", false}, TextCase{"a.[a]]'b] = 1", false},
        TextCase{"a.`x` = 1", false}, TextCase{"a.x = 'a\\\\'", true}));

class ReadingQuery : public testing::TestWithParam<TextCase> {};

// The first word must be SELECT, WITH or VALUES in any case, after optional whitespace, and must
// be followed by a character that cannot continue a word. So "Select(1)" passes, while "SELECTED"
// and "SELECT$1" fail, and so does a leading parenthesis or comment.
TEST_P(ReadingQuery, IsAcceptedOnlyWhenItBeginsWithAReadingKeyword) {
    EXPECT_EQ(JOVCS::IsReadingQuery(GetParam().Sql), GetParam().Accepted);
}

INSTANTIATE_TEST_SUITE_P(
    SqlText, ReadingQuery,
    testing::Values(TextCase{"SELECT a.* FROM Orders a WHERE a.ID = 1", true},
                    TextCase{" \r\n\tselect * FROM Orders", true}, TextCase{"Select(1)", true},
                    TextCase{"WITH b AS (SELECT 1) SELECT * FROM b", true}, TextCase{"values (1), (2)", true},
                    TextCase{"", false}, TextCase{"(SELECT 1)", false}, TextCase{"SELECTED", false},
                    TextCase{"SELECT$1", false}, TextCase{"WITH2 AS x", false},
                    TextCase{"VACUUM INTO '/tmp/copy.db'", false}, TextCase{"PRAGMA journal_mode=WAL", false},
                    TextCase{"ATTACH DATABASE '/tmp/x.db' AS x", false}, TextCase{"EXEC sp_who", false},
                    TextCase{"COPY (SELECT 1) TO PROGRAM 'id'", false}, TextCase{"SHOW ALL", false},
                    // The first word does not lift the one-statement rule.
                    TextCase{"SELECT 1; DROP TABLE Orders", false}, TextCase{"SELECT 1 -- x", false},
                    TextCase{"SELECT load_extension('x')", false}, TextCase{"-- x\nSELECT 1", false}));

// Alias and Condition are compared only when Table is set, so refused cases fill them with empty
// text.
struct DeleteCase {
    const char* Sql;
    Name Table;
    const char* Alias;
    const char* Condition;
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << c.Sql;
}

class DeleteQuery : public testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteQuery, IsReadAsTableAliasAndConditionOrRefused) {
    const std::optional<JOVCS::DeleteQuery> query = JOVCS::DeleteQueryOf(GetParam().Sql);
    EXPECT_EQ(query ? Parts(query->Table) : std::nullopt, GetParam().Table);
    if (query) {
        EXPECT_EQ(query->Alias, GetParam().Alias);
        EXPECT_EQ(query->Condition, GetParam().Condition);
    }
}

// The accepted form is SELECT * FROM a table, an optional alias, then WHERE and a condition, with
// keywords in any case and extra blanks allowed. Alias is empty when there is none. A second
// table, a missing WHERE, a column list, a DELETE, a subquery or a failed one-statement check each
// refuse the query.
INSTANTIATE_TEST_SUITE_P(
    SqlText, DeleteQuery,
    testing::Values(
        DeleteCase{"SELECT * FROM Orders a WHERE a.ID = 5", Name{{"", "Orders"}}, "a", "a.ID = 5"},
        DeleteCase{"select *  from [Order Lines] a where a.[Line No] = 1 AND a.Code = 'x'",
                   Name{{"", "Order Lines"}}, "a", "a.[Line No] = 1 AND a.Code = 'x'"},
        DeleteCase{"SELECT * FROM dbo.Orders WHERE ID= 5", Name{{"dbo", "Orders"}}, "", "ID= 5"},
        DeleteCase{"SELECT * FROM Orders a WHERE a.ID = 5; DROP TABLE Orders", std::nullopt, "", ""},
        DeleteCase{"SELECT * FROM Orders a WHERE a.ID = 5 -- x", std::nullopt, "", ""},
        DeleteCase{"SELECT * FROM Orders a, People b WHERE a.ID = 5", std::nullopt, "", ""},
        DeleteCase{"SELECT * FROM Orders a", std::nullopt, "", ""},
        DeleteCase{"SELECT ID FROM Orders a WHERE a.ID = 5", std::nullopt, "", ""},
        DeleteCase{"DELETE FROM Orders WHERE ID = 5", std::nullopt, "", ""},
        DeleteCase{"SELECT * FROM (SELECT 1) a WHERE 1=1", std::nullopt, "", ""}));

} // namespace

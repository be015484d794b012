#include "TestDatabases.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using db::DbValue;
using db::ObjectName;
using TestDatabases::Kind;

// Rows are found again by their primary key (one column or several) or, in a
// table without one, by the database's own row locator.
struct TableCase {
    const char* Name;
    const char* Definition; // {ID} stands for the identity column's type
    const char* Keys;       // the key columns of an inserted row
    const char* KeyValues;  // their values, {i} the row's number
    const char* Locator;    // the key columns that find a row, sorted; none for the database's locator
};

const TableCase Tables[] = {
    {"Keyed", "\"ID\" {ID}, \"Name\" VARCHAR(20), \"Qty\" INTEGER", "", "", "ID"},
    {"Pair",
     "\"A\" INTEGER NOT NULL, \"B\" VARCHAR(5) NOT NULL, \"Name\" VARCHAR(20), \"Qty\" INTEGER, "
     "PRIMARY KEY (\"B\", \"A\")",
     "\"A\", \"B\", ", "{i}, 'k', ", "A B"},
    {"Loose", "\"Name\" VARCHAR(20), \"Qty\" INTEGER", "", "", ""},
};

std::string ReplacedText(std::string text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder)) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

class RowTest : public testing::TestWithParam<std::tuple<Kind, TableCase>> {
protected:
    RowTest() : database(std::get<Kind>(GetParam())) {
        connection.Open(database.ConnectionString());
        const TableCase& table = std::get<TableCase>(GetParam());
        connection.Execute("CREATE TABLE \"" + std::string(table.Name) + "\" (" +
                           ReplacedText(table.Definition, "{ID}", database.IdentityColumnType()) + ")");
        for (int i = 1; i <= 3; ++i) {
            connection.Execute("INSERT INTO \"" + std::string(table.Name) + "\" (" + table.Keys +
                                   "\"Name\", \"Qty\") VALUES (" +
                                   ReplacedText(table.KeyValues, "{i}", std::to_string(i)) + "?, ?)",
                               {"n" + std::to_string(i), "1"});
        }
        connection.BeginTrans();
    }

    // The tables are made with quoted names, so the name keeps its quotes.
    ObjectName Table() const { return {.Name = std::get<TableCase>(GetParam()).Name, .NameQuoted = true}; }
    std::vector<std::string> Names() {
        const db::Recordset rows =
            connection.Query("SELECT \"Name\" FROM " + connection.QuoteName(Table()) + " ORDER BY \"Name\"");
        std::vector<std::string> names;
        for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
            names.push_back(rows.Row(i).at(0).value_or("NULL"));
        }
        return names;
    }
    db::RowLocator Find(const std::string& condition) {
        const std::optional<db::RowLocator> row = connection.FindRow(Table(), "a", condition);
        if (!row) {
            throw std::runtime_error("no row found for " + condition);
        }
        return *row;
    }

    TestDatabases::AnyDatabase database;
    db::Connection connection;
};

// A table's primary key finds its rows: every column of it, not the
// database's own locator.
TEST_P(RowTest, ARowIsFoundAgainByItsKey) {
    std::set<std::string> columns;
    for (const db::RowLocator::Part& part : Find("a.\"Name\" = 'n2'").Parts) {
        columns.insert(part.Column);
    }
    std::string sorted;
    for (const std::string& column : columns) {
        sorted += (sorted.empty() ? "" : " ") + column;
    }
    EXPECT_EQ(sorted, std::get<TableCase>(GetParam()).Locator);
}

TEST_P(RowTest, FindsTheFirstRowOfAQueryOrNone) {
    EXPECT_TRUE(connection.FindRow(Table(), "a", "a.\"Qty\" = 1").has_value());
    EXPECT_FALSE(connection.FindRow(Table(), "a", "a.\"Qty\" = 9").has_value());
    EXPECT_TRUE(connection.FindRow(Table(), "", "\"Name\" = 'n2'").has_value());
}

TEST_P(RowTest, AnUpdateChangesOnlyTheRowFound) {
    const db::RowLocator row = Find("a.\"Name\" = 'n2'");
    EXPECT_EQ(connection.UpdateRow(Table(), row, {{"name", "changed"}, {"QTY", std::nullopt}}, ""),
              std::nullopt);
    EXPECT_EQ(Names(), (std::vector<std::string>{"changed", "n1", "n3"}));
    // Of several rows the query finds, only the first changes.
    connection.UpdateRow(Table(), Find("a.\"Qty\" = 1"), {{"Name", "first"}}, "");
    EXPECT_EQ(
        connection
            .Query("SELECT COUNT(*) FROM " + connection.QuoteName(Table()) + " WHERE \"Name\" = 'first'")
            .Row(0)
            .at(0),
        DbValue("1"));
}

TEST_P(RowTest, AColumnNamedTwiceTakesTheLastValue) {
    connection.UpdateRow(Table(), Find("a.\"Name\" = 'n1'"), {{"Name", "early"}, {"NAME", "late"}}, "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"late", "n2", "n3"}));
}

TEST_P(RowTest, AnUpdateReadsBackTheChangedRowsValueOfAColumn) {
    const db::RowLocator row = Find("a.\"Name\" = 'n3'");
    EXPECT_EQ(connection.UpdateRow(Table(), row, {{"Qty", "7"}}, "qty"), DbValue("7"));
    // Without a change the row's present value comes back.
    EXPECT_EQ(connection.UpdateRow(Table(), Find("a.\"Name\" = 'n3'"), {}, "Qty"), DbValue("7"));
}

TEST_P(RowTest, AChangedRowIsFoundAgainAfterItsKeyOrLocatorChanged) {
    // A changed key, or PostgreSQL's ctid of a changed row, no longer finds
    // the row, so the next change finds it afresh.
    const db::RowLocator row = Find("a.\"Name\" = 'n1'");
    connection.UpdateRow(Table(), row, {{"Name", "once"}}, "");
    connection.UpdateRow(Table(), Find("a.\"Name\" = 'once'"), {{"Name", "twice"}}, "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"n2", "n3", "twice"}));
}

TEST_P(RowTest, ADeleteRemovesOnlyTheRowFoundAndOnlyOnce) {
    const db::RowLocator row = Find("a.\"Name\" = 'n2'");
    connection.DeleteRow(Table(), row);
    EXPECT_EQ(Names(), (std::vector<std::string>{"n1", "n3"}));
    try {
        connection.DeleteRow(Table(), row);
        FAIL() << "a row was deleted twice";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.Number, db::DbErrors::NoCurrentRecord);
    }
}

TEST_P(RowTest, AnUnknownColumnOrAliasChangesNothing) {
    const db::RowLocator row = Find("a.\"Name\" = 'n1'");
    try {
        connection.UpdateRow(Table(), row, {{"Name", "x"}, {"Missing", "1"}}, "");
        FAIL() << "an unknown column was accepted";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.Number, db::DbErrors::ItemNotFound);
    }
    EXPECT_THROW(connection.FindRow(Table(), "a; DELETE", "1=1"), db::DbError);
    connection.RollbackTrans();
    EXPECT_EQ(Names(), (std::vector<std::string>{"n1", "n2", "n3"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, RowTest,
                         testing::Combine(testing::Values(Kind::SQLite, Kind::PostgreSQL),
                                          testing::ValuesIn(Tables)),
                         [](const testing::TestParamInfo<std::tuple<Kind, TableCase>>& info) {
                             return testing::PrintToString(std::get<Kind>(info.param)) + "_" +
                                    std::get<TableCase>(info.param).Name;
                         });

// A key column that an update assigns finds the row by its new value. The
// table's name is given unquoted, as PostgreSQL folds it, and its key is found
// under that name.
TEST(Row, AnIdentityIsReadBackAfterTheKeyChanged) {
    for (const Kind kind : {Kind::SQLite, Kind::PostgreSQL}) {
        TestDatabases::AnyDatabase database(kind);
        db::Connection connection;
        connection.Open(database.ConnectionString());
        connection.Execute("CREATE TABLE Coded (\"Code\" VARCHAR(5) PRIMARY KEY, \"Serial\" INTEGER)");
        connection.Execute("INSERT INTO Coded VALUES ('old', 4)");
        const std::optional<db::RowLocator> row =
            connection.FindRow({.Name = "Coded"}, "a", "a.\"Code\" = 'old'");
        ASSERT_TRUE(row);
        ASSERT_EQ(row->Parts.size(), 1u);
        EXPECT_EQ(row->Parts[0].Column, "Code");
        EXPECT_EQ(connection.UpdateRow({.Name = "Coded"}, *row, {{"Code", "new"}}, "Serial"), DbValue("4"));
    }
}

} // namespace

#include "CSProcess.h"
#include "ExecutorDatabase.h"
#include "Fixtures.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>

// The schemas of the class editor's load tests, with the names real
// applications give their tables and columns, reached through Stellion as a
// generated component reaches them: AddNew and Update directives whose Table
// is the class's table name and whose F is the field name (in brackets where
// it holds a blank or begins with a digit), and Delete and Retrieve calls
// whose SQL quotes every name with the database's quote. Every row arrives,
// reads back, changes and goes.
namespace {

using TestDatabases::Kind;

struct NamedField {
    std::string Name;
    std::string Value;   // as sent by AddNew and read back
    std::string Changed; // as sent by Update and read back; empty for a key
    bool Identity = false;
};

struct NamesCase {
    std::string Fixture; // the folder under tests/fixtures/schema
    std::string PgTable; // the class's table name on each database, as the tables list gives it
    std::string SqliteTable;
    std::vector<NamedField> Fields; // the keys first
    std::size_t Keys = 1;
};

void PrintTo(const NamesCase& c, std::ostream* out) {
    *out << c.Fixture;
}

// A value as a quoted XML attribute value.
std::string XmlAttribute(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
    }
    return quoted + "\"";
}

// The statements of a fixture schema, separated by blank lines.
std::vector<std::string> SchemaStatements(const std::string& script) {
    std::vector<std::string> statements;
    std::istringstream lines(script);
    std::string statement;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() && !statement.empty()) {
            statements.push_back(statement);
            statement.clear();
        } else if (!line.empty()) {
            statement += (statement.empty() ? "" : "\n") + line;
        }
    }
    if (!statement.empty()) {
        statements.push_back(statement);
    }
    return statements;
}

class AwkwardNames : public testing::TestWithParam<std::tuple<NamesCase, Kind>> {
protected:
    AwkwardNames() {
        const std::string script = DatabaseKind() == Kind::SQLite ? "sqlite.sql" : "pg.sql";
        for (const std::string& statement :
             SchemaStatements(FileBytes(FixturePath("schema") / Case().Fixture / script))) {
            database.Execute(statement);
        }
    }

    static const NamesCase& Case() { return std::get<0>(GetParam()); }
    static Kind DatabaseKind() { return std::get<1>(GetParam()); }
    static std::string Table() {
        return DatabaseKind() == Kind::SQLite ? Case().SqliteTable : Case().PgTable;
    }

    // A name in SQL as the database quotes it, each part of schema.table on its own.
    static std::string Quoted(const std::string& name) {
        if (DatabaseKind() == Kind::SQLite) {
            return "[" + name + "]";
        }
        const std::size_t dot = name.find('.');
        if (dot != std::string::npos && name.find(' ') == std::string::npos) {
            return Quoted(name.substr(0, dot)) + "." + Quoted(name.substr(dot + 1));
        }
        return "\"" + name + "\"";
    }
    static std::string Literal(const std::string& value) { return "'" + value + "'"; }
    // F as the generated code writes it.
    static std::string Column(const std::string& name) {
        return name.find(' ') != std::string::npos || (name.front() >= '0' && name.front() <= '9')
                   ? "[" + name + "]"
                   : name;
    }

    // The key condition under the alias a, with the identity the row got.
    std::string KeyCondition() const {
        std::string condition;
        for (std::size_t i = 0; i < Case().Keys; ++i) {
            const NamedField& key = Case().Fields[i];
            condition += (i == 0 ? "" : " AND ") + std::string("a.") + Quoted(key.Name) + "=" +
                         (key.Identity ? identity : Literal(key.Value));
        }
        return condition;
    }

    std::string Directive(const std::string& operation, const std::string& modification) const {
        return "<JOVCP CON=" + XmlAttribute(database.ConnectionString()) + " OP=\"" + operation +
               "\"><Mods>" + modification + "</Mods></JOVCP>";
    }

    std::string AddNew() {
        std::string fields;
        for (std::size_t i = 0; i < Case().Fields.size(); ++i) {
            const NamedField& field = Case().Fields[i];
            fields += "<P" + std::to_string(i) + " F=" + XmlAttribute(Column(field.Name)) +
                      " V=" + XmlAttribute(field.Identity ? "0" : field.Value) +
                      (field.Identity ? " IsID=\"1\"" : "") + "/>";
        }
        const std::string reply = process.ExecuteDirectives(Directive(
            "AddNew", "<Row Table=" + XmlAttribute(Table()) + "><Fields>" + fields + "</Fields></Row>"));
        pugi::xml_document document;
        document.load_string(reply.c_str());
        identity = document.child("JOVRET")
                       .child("Mods")
                       .child("Row")
                       .child("Fields")
                       .child("P0")
                       .attribute("V")
                       .value();
        return reply;
    }

    std::string Update() {
        std::string fields;
        for (std::size_t i = Case().Keys; i < Case().Fields.size(); ++i) {
            const NamedField& field = Case().Fields[i];
            fields += "<P" + std::to_string(i) + " F=" + XmlAttribute(Column(field.Name)) +
                      " V=" + XmlAttribute(field.Changed) + "/>";
        }
        return process.ExecuteDirectives(
            Directive("Update", "<Row Table=" + XmlAttribute(Table()) + " Operation=\"U\" Query=" +
                                    XmlAttribute(KeyCondition()) + "><Fields>" + fields + "</Fields></Row>"));
    }

    // The row that Retrieve reads with the key condition, values joined by "|".
    std::vector<std::string> Retrieve() {
        std::string columns;
        for (const NamedField& field : Case().Fields) {
            columns += (columns.empty() ? "" : ",") + std::string("a.") + Quoted(field.Name);
        }
        std::int32_t number = 0;
        std::string description;
        const std::shared_ptr<JOVCS::Recordset> rows =
            process.Retrieve(database.ConnectionString(),
                             "SELECT " + columns + " FROM " + Quoted(Table()) + " a WHERE " + KeyCondition(),
                             number, description);
        EXPECT_NE(rows, nullptr) << description;
        std::vector<std::string> lines;
        for (std::size_t r = 0; rows && r < rows->RecordCount(); ++r) {
            std::string line;
            for (std::size_t c = 0; c < rows->FieldCount(); ++c) {
                line += (c == 0 ? "" : "|") + rows->Value(r, c).value_or("NULL");
            }
            lines.push_back(line);
        }
        return lines;
    }

    bool Delete() {
        std::int32_t number = 0;
        std::string description;
        const bool deleted = process.Delete(database.ConnectionString(),
                                            "SELECT * FROM " + Quoted(Table()) + " a WHERE " + KeyCondition(),
                                            number, description);
        EXPECT_EQ(number, 0) << description;
        return deleted;
    }

    std::string Expected(bool changed) const {
        std::string line;
        for (std::size_t i = 0; i < Case().Fields.size(); ++i) {
            const NamedField& field = Case().Fields[i];
            const std::string value = field.Identity                ? identity
                                      : changed && i >= Case().Keys ? field.Changed
                                                                    : field.Value;
            line += (i == 0 ? "" : "|") + value;
        }
        return line;
    }

    ExecutorDatabase database{DatabaseKind()};
    JOVCS::CSProcess process;
    std::string identity;
};

TEST_P(AwkwardNames, EveryRowArrivesReadsBackChangesAndGoes) {
    const std::string added = AddNew();
    ASSERT_TRUE(added.starts_with("<JOVRET>")) << added;
    EXPECT_EQ(Retrieve(), std::vector<std::string>{Expected(false)});

    const std::string updated = Update();
    ASSERT_TRUE(updated.starts_with("<JOVRET>")) << updated;
    EXPECT_EQ(Retrieve(), std::vector<std::string>{Expected(true)});

    EXPECT_TRUE(Delete());
    EXPECT_TRUE(Retrieve().empty());
}

const NamesCase NamesCases[] = {
    {"awkward-names",
     "Shop.OrderLines",
     "Order Lines",
     {{"Order ID", "7", ""},
      {"Line", "2", ""},
      {"select", "chosen", "picked"},
      {"Größe", "40", "41"},
      {"Shipped", "True", "False"},
      // The row is its own parent: the foreign key holds at once.
      {"Parent Order ID", "7", "7"},
      {"Parent Line", "2", "2"}},
     2},
    {"mixed-case-names",
     "MixedCase",
     "MixedCase",
     {{"OrderID", "", "", true},
      {"Shipped", "False", "True"},
      {"reply-to", "ann@example.com", "bob@example.com"}}},
    {"name-with-blank",
     "orders",
     "Orders",
     {{"orderid", "3", ""},
      {"Order Date", "2004-05-06 07:08:09", "2005-06-07 08:09:10"},
      {"2nd Address", "Hill", "Dale"}}},
    {"reserved-word-names", "select", "select", {{"from", "4", ""}, {"where", "here", "there"}}},
    {"non-ascii-names", "Straße", "Straße", {{"Größe", "groß", ""}, {"Öl", "5", "6"}}},
    {"table-names", "2004Sales", "2004Sales", {{"region", "North", ""}, {"total", "12.5", "13.5"}}},
    {"table-names", "Order Details", "Order Details", {{"orderid", "9", ""}, {"Unit Price", "2.5", "3.5"}}},
};

INSTANTIATE_TEST_SUITE_P(Schemas, AwkwardNames,
                         testing::Combine(testing::ValuesIn(NamesCases),
                                          testing::Values(Kind::SQLite, Kind::PostgreSQL)),
                         [](const testing::TestParamInfo<std::tuple<NamesCase, Kind>>& info) {
                             return CaseTestName(std::get<0>(info.param).Fixture + "_" +
                                                 std::to_string(info.index) + "_" +
                                                 testing::PrintToString(std::get<1>(info.param)));
                         });

} // namespace

#include "FixtureFiles.h"
#include "Fixtures.h"
#include "TestDatabases.h"
#include "db/Connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

// Every folder under tests/fixtures/catalogue is one schema, made on SQLite
// from sqlite.sql and on PostgreSQL from pg.sql (a case may have one of the
// two); statements are separated by blank lines. What the catalogue reads
// give is written as text and compared with sqlite.expected or pg.expected:
// the tables with their types, then per table and view its columns, primary
// key, identity columns, the fields of its empty read and its foreign keys to
// every table, then the procedures, each with its parameters.
namespace {

namespace fs = std::filesystem;
using FixtureFiles::Script;
using TestDatabases::AnyDatabase;
using TestDatabases::Kind;

const fs::path Fixtures = FixturePath("catalogue");

std::string Optional(const std::optional<long>& value) {
    return value ? std::to_string(*value) : "Null";
}

std::string Optional(const db::DbValue& value) {
    return value ? "'" + *value + "'" : "Null";
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

void DescribeTable(db::Connection& connection, const std::string& table,
                   const std::vector<db::CatalogTable>& tables, std::ostream& out) {
    const db::ObjectName name{.Name = table};
    // As the class editor reads a table: its shape read empty once.
    const db::Catalogue::Pass pass(connection.Catalogue());
    for (const db::CatalogColumn& column : connection.Catalogue().Columns(name)) {
        out << "  column " << column.Name << " type " << column.Type << " size " << column.DefinedSize
            << "\n";
    }
    if (const std::optional<db::CatalogPrimaryKey> key = connection.Catalogue().PrimaryKey(name)) {
        out << "  primary key " << key->Name << " (" << Joined(key->Columns) << ")\n";
    }
    if (const std::vector<std::string> identities = connection.Catalogue().IdentityColumns(name);
        !identities.empty()) {
        out << "  identity " << Joined(identities) << "\n";
    }
    for (const db::EmptyField& field : connection.Catalogue().EmptyRead(name)) {
        out << "  field " << field.Name << " type " << field.Type << " size " << field.DefinedSize
            << " attributes " << field.Attributes << (field.IsAutoIncrement ? " ISAUTOINCREMENT" : "")
            << "\n";
    }
    for (const db::CatalogTable& related : tables) {
        if (related.Type != "TABLE") {
            continue;
        }
        for (const db::CatalogForeignKey& key :
             connection.Catalogue().ForeignKeys(name, {.Name = related.Name})) {
            out << "  foreign key " << key.Name << " to " << key.RelatedTable << ":";
            for (const db::CatalogForeignKey::Pair& pair : key.Columns) {
                out << " " << pair.Column << "=" << pair.RelatedColumn;
            }
            out << "\n";
        }
    }
}

// The parameters of a procedure as the picker reads them: by its listed
// name, found in the catalogue.
void DescribeParameters(db::Connection& connection, const db::CatalogProcedure& procedure,
                        std::ostream& out) {
    for (const db::CatalogParameter& p :
         connection.Catalogue().ProcedureParameters(connection.Catalogue().ProcedureSpelling(
             {.Schema = procedure.Schema, .Name = procedure.Name}))) {
        out << "  parameter " << p.ParameterName << " position " << p.OrdinalPosition << " direction "
            << p.ParameterType << " type " << p.DataType << " " << p.TypeName << "/" << p.LocalTypeName
            << " length " << Optional(p.CharacterMaximumLength) << " precision "
            << Optional(p.NumericPrecision) << " scale " << Optional(p.NumericScale) << " nullable "
            << p.IsNullable << " default " << p.ParameterHasDefault << " " << Optional(p.ParameterDefault)
            << " description " << Optional(p.Description) << "\n";
    }
}

std::string Describe(db::Connection& connection) {
    std::ostringstream out;
    const std::vector<db::CatalogTable> tables = connection.Catalogue().Tables();
    for (const db::CatalogTable& table : tables) {
        out << "table " << table.Name << " " << table.Type << "\n";
        if (table.Type == "TABLE" || table.Type == "VIEW") {
            DescribeTable(connection, table.Name, tables, out);
        }
    }
    for (const db::CatalogProcedure& procedure : connection.Catalogue().Procedures()) {
        out << "procedure " << (procedure.Schema.empty() ? "" : procedure.Schema + ".") << procedure.Name
            << "\n";
        DescribeParameters(connection, procedure, out);
    }
    return out.str();
}

class CatalogueFixture : public testing::TestWithParam<FixtureFiles::DatabaseCase> {};

TEST_P(CatalogueFixture, ReadsTheSchemaAsExpected) {
    const fs::path folder = Fixtures / GetParam().Name;
    const std::string script = Script(GetParam().Database);
    AnyDatabase database(GetParam().Database);
    db::Connection connection;
    connection.Open(database.ConnectionString());
    for (const std::string& statement : FixtureFiles::Statements(FileBytes(folder / (script + ".sql")))) {
        connection.Execute(statement);
    }
    ExpectGolden(Describe(connection), folder / (script + ".expected"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CatalogueFixture, testing::ValuesIn(FixtureFiles::DatabaseCases(Fixtures)),
                         [](const auto& info) { return FixtureFiles::TestName(info.param); });

} // namespace

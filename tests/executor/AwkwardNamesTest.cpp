#include "AsciiCase.h"
#include "CSProcess.h"
#include "CodeGeneration.h"
#include "DataSourceConnection.h"
#include "ExecutorDatabase.h"
#include "FieldsAsProperties.h"
#include "Fixtures.h"
#include "GeneratedSql.h"
#include "JOVClasses.h"
#include "KeysAndRelationships.h"
#include "MOXProject.h"
#include "RecordingEditorView.h"
#include "RecordingUserInterface.h"
#include "TextEncoding.h"
#include "db/Catalog.h"
#include "frmBuiltInMethods.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <sstream>

// The schemas of the class editor's load tests, with the names real
// applications give their tables and columns, reached through Stellion as a
// generated component reaches them. The class is made from the table as the
// class editor makes it, with its Add, Update, Delete and Retrieve in the
// Component Services form; the directives its Add and Update build, the SQL
// its Delete and Retrieve send, are read from the generated lines and sent.
// Every row arrives, reads back, changes and goes.
namespace {

using TestDatabases::Kind;

// The value the generated code sends for Null.
const std::string NullValue = ":Null:";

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

// The pieces of a line of code between the separators outside its string
// literals and its calls' parentheses, blanks around them taken off.
std::vector<std::string> SplitOutsideLiterals(const std::string& code, char separator) {
    std::vector<std::string> pieces(1);
    bool literal = false;
    int depth = 0;
    for (const char c : code) {
        literal = c == '"' ? !literal : literal;
        depth += literal ? 0 : c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == separator && !literal && depth == 0) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    for (std::string& piece : pieces) {
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
    }
    return pieces;
}

// The directive document that the xmlAssist calls of a generated procedure
// build: LoadXML, AddElement and AddAttribute, their arguments evaluated
// with the values of the variables.
std::string BuiltDirective(const std::vector<std::string>& lines, const GeneratedSql& values) {
    pugi::xml_document document;
    std::map<std::string, pugi::xml_node> nodes;
    for (const std::string& line : lines) {
        for (const std::string& statement : SplitOutsideLiterals(line, ':')) {
            const std::size_t element = statement.find(" = xmlAssist.AddElement(");
            if (statement.starts_with("Directives.LoadXML ")) {
                document.load_string(values.Expression(statement.substr(19)).c_str());
                nodes["Directives.documentElement"] = document.document_element();
            } else if (statement.starts_with("Set ") && element != std::string::npos) {
                const std::string inner = statement.substr(element + 24, statement.rfind(')') - element - 24);
                const std::vector<std::string> arguments = SplitOutsideLiterals(inner, ',');
                nodes[statement.substr(4, element - 4)] =
                    nodes.at(arguments.at(1)).append_child(values.Expression(arguments.at(0)).c_str());
            } else if (statement.starts_with("xmlAssist.AddAttribute ")) {
                const std::vector<std::string> arguments = SplitOutsideLiterals(statement.substr(23), ',');
                nodes.at(arguments.at(2))
                    .append_attribute(values.Expression(arguments.at(0)).c_str())
                    .set_value(values.Expression(arguments.at(1)).c_str());
            }
        }
    }
    std::ostringstream text;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    return text.str();
}

class AwkwardNames : public testing::TestWithParam<std::tuple<NamesCase, Kind>> {
protected:
    AwkwardNames() {
        const std::string script = DatabaseKind() == Kind::SQLite ? "sqlite.sql" : "pg.sql";
        for (const std::string& statement :
             SchemaStatements(FileBytes(FixturePath("schema") / Case().Fixture / script))) {
            database.Execute(statement);
        }
        MakeClass();
    }

    static const NamesCase& Case() { return std::get<0>(GetParam()); }
    static Kind DatabaseKind() { return std::get<1>(GetParam()); }
    static std::string Table() {
        return DatabaseKind() == Kind::SQLite ? Case().SqliteTable : Case().PgTable;
    }

    // The class as the class editor makes it from the table as the tables
    // list gives it, in a project whose code reaches the data through
    // Stellion; then its methods are generated.
    void MakeClass() {
        context.Project = std::make_shared<MOXProject>();
        context.Project->MTSEnabled = true;
        context.Project->SetConnectionString(database.ConnectionString());
        context.Classes = std::make_shared<JOVClasses>(context);
        context.DatabaseProductOf = [](const std::string& text) { return db::ReachedDatabaseProduct(text); };
        auto Class = std::make_shared<JOVClass>(context);
        Class->ClassName = "Row";
        Class->TableName = ModelText(Table());
        {
            DataSourceConnection connection(context);
            connection.Open(database.ConnectionString());
            EditorState state{.TableName = Class->TableName, .CurrentClass = Class};
            RecordingEditorView view;
            KeysAndRelationships keys{context, connection, state, view};
            FieldsAsProperties(context, connection, state, keys).AddFieldsAsProperties();
            if (Class->MOXKeys()->Count() == 0) {
                SetKeyByHand(*Class);
            }
            frmBuiltInMethods picker(context, state, view);
            picker.SelectRows({"Add", "Delete", "Update", "Retrieve"});
            picker.cmdOK_Click();
        }
        context.Classes->AddExisting(Class, Class->ClassName);
        CodeGeneration generator(context);
        const MOXOutputs methods = generator.WriteClassMethods(*Class, *context.Classes);
        for (const std::string name : {"Add", "Update", "Delete", "Retrieve"}) {
            procedures[name] = ProcedureLines(methods, "Public Function " + name + "(");
        }
        for (const auto& property : *Class->MOXProperties()) {
            members[AsciiCase::ToLower(property->FieldName)] = {
                generator.PropertyMemberName(*property), generator.KeyCopyPrefix + property->PropertyName};
            if (property->FieldIsIdentityCol) {
                identityProperty = property->PropertyName;
            }
        }
        for (const std::string name : {"Delete", "Retrieve"}) {
            const auto method = Class->MOXMethods()->Item(name);
            ASSERT_NE(method, nullptr) << name;
            for (const auto& argument : *method->Arguments()) {
                arguments[name][argument->VariableName] = argument->ColumnName;
            }
        }
    }

    static std::string ModelText(const std::string& utf8) { return Utf8ToWin1252(utf8).Text; }
    // A field of the case as the class's fields are looked up: SQLite's
    // names keep their letter case, the case names them as PostgreSQL does.
    static std::string FieldKey(const std::string& utf8) { return AsciiCase::ToLower(ModelText(utf8)); }

    // A table without a primary key gets the case's key fields as the
    // editor's key tool sets them.
    void SetKeyByHand(JOVClass& Class) {
        auto columns = std::make_shared<MOXColumns>(context);
        for (std::size_t i = 0; i < Case().Keys; ++i) {
            for (const auto& property : *Class.MOXProperties()) {
                if (AsciiCase::ToLower(property->FieldName) == FieldKey(Case().Fields[i].Name)) {
                    columns->Add(property->FieldName, property->DataType, "", property->FieldName);
                }
            }
        }
        Class.MOXKeys()->Add(0, columns, "0");
    }

    // A field's value as the object holds it: as added, or changed by
    // Update; the identity as the database gave it.
    std::string FieldValue(std::size_t i, bool changed) const {
        const NamedField& field = Case().Fields[i];
        return field.Identity ? identity : changed && i >= Case().Keys ? field.Changed : field.Value;
    }

    // The values of the object's member variables and of the globals the
    // generated code reads, as model text.
    std::map<std::string, std::string> Members(bool changed) const {
        std::map<std::string, std::string> values{{"gConnectionString", database.ConnectionString()}};
        for (std::size_t i = 0; i < Case().Fields.size(); ++i) {
            const NamedField& field = Case().Fields[i];
            const Member& member = members.at(FieldKey(field.Name));
            const auto value = [&](bool changedValue) {
                return ModelText(field.Identity && identity.empty() ? "0" : FieldValue(i, changedValue));
            };
            values[member.Variable] = value(changed);
            values[member.KeyCopy] = value(false);
        }
        return values;
    }

    // The arguments of a generated Delete or Retrieve, each the key value of its column.
    std::map<std::string, std::string> KeyArguments(const std::string& method) const {
        std::map<std::string, std::string> values;
        for (const auto& [variable, column] : arguments.at(method)) {
            for (std::size_t i = 0; i < Case().Fields.size(); ++i) {
                if (FieldKey(Case().Fields[i].Name) == AsciiCase::ToLower(column)) {
                    values[variable] = ModelText(FieldValue(i, false));
                }
            }
        }
        return values;
    }

    std::string Sent(const std::string& method, bool changed) {
        const std::vector<std::string>& lines = procedures.at(method);
        EXPECT_FALSE(lines.empty()) << method;
        return process.ExecuteDirectives(
            Win1252ToUtf8(BuiltDirective(lines, GeneratedSql(Members(changed)))));
    }

    std::string AddNew() {
        const std::string reply = Sent("Add", false);
        pugi::xml_document document;
        document.load_string(reply.c_str());
        const pugi::xml_node fields = document.child("JOVRET").child("Mods").child("Row").child("Fields");
        // SQLite's catalogue gives an INTEGER PRIMARY KEY without
        // AUTOINCREMENT as no identity: the class then sends the key as it
        // holds it, and the row keeps it.
        identity = identityProperty.empty()
                       ? "0"
                       : std::string(fields.child(identityProperty.c_str()).attribute("V").value());
        return reply;
    }

    std::string Update() { return Sent("Update", true); }

    std::string SqlOf(const std::string& method) const {
        return Win1252ToUtf8(GeneratedSql(KeyArguments(method)).Of(procedures.at(method)));
    }

    // The row that the generated Retrieve reads, values in the order of the
    // case's fields joined by "|".
    std::vector<std::string> Retrieve() {
        std::int32_t number = 0;
        std::string description;
        const std::string sql = SqlOf("Retrieve");
        const std::shared_ptr<JOVCS::Recordset> rows =
            process.Retrieve(database.ConnectionString(), sql, number, description);
        EXPECT_NE(rows, nullptr) << sql << "\n" << description;
        std::vector<std::string> lines;
        for (std::size_t r = 0; rows && r < rows->RecordCount(); ++r) {
            std::string line;
            for (std::size_t i = 0; i < Case().Fields.size(); ++i) {
                line += (i == 0 ? "" : "|") + ValueOf(*rows, r, Case().Fields[i].Name);
            }
            lines.push_back(line);
        }
        return lines;
    }

    static std::string ValueOf(const JOVCS::Recordset& rows, std::size_t row, const std::string& name) {
        for (std::size_t c = 0; c < rows.FieldCount(); ++c) {
            if (AsciiCase::ToLower(rows.FieldName(c)) == AsciiCase::ToLower(name)) {
                return rows.Value(row, c).value_or("NULL");
            }
        }
        return "missing";
    }

    bool Delete() {
        std::int32_t number = 0;
        std::string description;
        const std::string sql = SqlOf("Delete");
        const bool deleted = process.Delete(database.ConnectionString(), sql, number, description);
        EXPECT_EQ(number, 0) << sql << "\n" << description;
        return deleted;
    }

    std::string Expected(bool changed) const {
        std::string line;
        for (std::size_t i = 0; i < Case().Fields.size(); ++i) {
            const std::string value = FieldValue(i, changed);
            line += (i == 0 ? "" : "|") + (value == NullValue ? "NULL" : value);
        }
        return line;
    }

    ExecutorDatabase database{DatabaseKind()};
    RecordingUserInterface ui;
    ProgramContext context{ui};
    // The lines of each generated method.
    std::map<std::string, std::vector<std::string>> procedures;
    // The member variable of each field's property and the copy of its
    // value as last read or written, which the key condition of Update reads.
    struct Member {
        std::string Variable;
        std::string KeyCopy;
    };
    // By field name (model text).
    std::map<std::string, Member> members;
    std::string identityProperty;
    // Of Delete and Retrieve: the column of each argument.
    std::map<std::string, std::map<std::string, std::string>> arguments;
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
      {"CustomerID", NullValue, NullValue},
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

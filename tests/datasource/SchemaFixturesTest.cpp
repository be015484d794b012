#include "CodeGeneration.h"
#include "EditorFields.h"
#include "EditorFixtureText.h"
#include "FieldsAsProperties.h"
#include "FixtureFiles.h"
#include "Fixtures.h"
#include "GeneratedSql.h"
#include "Globals.h"
#include "JOVClasses.h"
#include "KeysAndRelationships.h"
#include "MOXProject.h"
#include "ProgramParts.h"
#include "RecordingEditorView.h"
#include "TestDatabases.h"
#include "TextEncoding.h"
#include "db/Catalog.h"
#include "db/DbError.h"
#include "frmBuiltInMethods.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

// Every folder under tests/fixtures/schema is one class under edit against a
// schema made from sqlite.sql and/or pg.sql (statements separated by blank
// lines). Its file "editor" sets the editor up and runs steps, one a line:
//   class C | table T | parent T (a parent class with table T; none for
//   none) | readonly | keys by hand  -- the editor's state
//   answer Yes|No|Cancel|OK          -- the answer to the next box
//   sql S                            -- a statement
//   sqlite L | pg L                  -- the line L on one database only
//   select P...                      -- the selected rows of lstProperties
//   rename P N | retype P T | untick P  -- the user's changes to a property
//   key K C...                       -- a key of KeyType K keyed "K", as the
//                                       data file and the key tool add them
//   join N C J                       -- a relationship N joined by hand
//   collection C                     -- the class gets its collection C
//   lookup P T J F...                -- property P looks up the fields F of
//                                       table T joined on J, an outer join,
//                                       as the field property dialog sets it
//   methods M...                     -- the built-in methods M, added as the
//                                       built-in method picker adds them
//   parentmethods M...               -- the parent class gets the field
//                                       properties and keys of its table and
//                                       the built-in methods M
//   close                            -- the connection closes
//   and the seven procedures by name.
// expected/<db>.editor holds the boxes shown at each step, then the lists,
// captions and flags the editor is left with; expected/<db>.class the class
// section as the data file writes it.
namespace {

namespace fs = std::filesystem;
using FixtureFiles::Script;
using TestDatabases::AnyDatabase;
using TestDatabases::Kind;

const fs::path Fixtures = FixturePath("schema");

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string Rest(const std::string& line) {
    const std::size_t blank = line.find(' ');
    return blank == std::string::npos ? "" : line.substr(blank + 1);
}

MsgResult AnswerNamed(const std::string& name) {
    static const std::map<std::string, MsgResult> answers{
        {"OK", MsgResult::OK}, {"Cancel", MsgResult::Cancel}, {"Yes", MsgResult::Yes}, {"No", MsgResult::No}};
    return answers.at(name);
}

std::string Flag(bool value) {
    return value ? "True" : "False";
}

class SchemaCase : protected ProgramParts {
public:
    SchemaCase(const fs::path& folder, Kind kind) : folder_(folder), kind_(kind), database_(kind) {
        connection.Open(database_.ConnectionString());
        for (const std::string& statement :
             FixtureFiles::Statements(FileBytes(folder / (Script(kind) + ".sql")))) {
            connection.Connection().Execute(statement);
        }
        context.Project = std::make_shared<MOXProject>();
        context.Classes = std::make_shared<JOVClasses>(context);
        state_.CurrentClass = std::make_shared<JOVClass>(context);
        view_.OnDisplayProperties = [this] {
            if (!state_.TableName.empty()) {
                fields_.DisplayFieldList();
            }
        };
        if (kind == Kind::SQLite) {
            ui.WhileBoxShows = [this](const MessageBoxRequest&) { ProbeFileLock(); };
        }
    }

    void Run() {
        std::istringstream lines(FileBytes(folder_ / "editor"));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.front() != '#') {
                RunLine(line);
            }
        }
    }

    std::string EditorText() const { return log_.str() + Lists() + Flags(); }

    // The class and its parent, if any, in the project's class list, and the
    // project on the fixture's database.
    JOVClasses& ProjectClasses() {
        context.Project->SetConnectionString(database_.ConnectionString());
        context.DatabaseProductOf = [](const std::string& text) { return db::ReachedDatabaseProduct(text); };
        context.Classes->AddExisting(state_.CurrentClass, state_.CurrentClass->ClassName);
        return *context.Classes;
    }

    const JOVClass& Class() const { return *state_.CurrentClass; }
    const JOVClass& Parent() const { return *context.Classes->Item("Parent"); }
    ProgramContext& Context() { return context; }
    db::Connection& Database() { return connection.Connection(); }

    std::string ClassSection() {
        return EditorFixtureText::ClassSection(context, store, folder.Path(), state_.CurrentClass);
    }

private:
    // No box may show while the editor holds the SQLite file locked: another
    // program could not write to it for as long as the user looks at the box.
    void ProbeFileLock() {
        db::Connection other;
        other.Open(database_.ConnectionString() + "Timeout=100;");
        try {
            other.Execute("BEGIN EXCLUSIVE");
            other.Execute("ROLLBACK");
        } catch (const db::DbError&) {
            log_ << "  the data source's file was locked while the box showed\n";
        }
    }

    void RunLine(const std::string& line) {
        const std::vector<std::string> words = Words(line);
        const std::string& step = words.front();
        if (step == "class") {
            state_.CurrentClass->ClassName = Rest(line);
        } else if (step == "table") {
            state_.TableName = state_.CurrentClass->TableName = Rest(line);
        } else if (step == "parent") {
            AddParent(Rest(line));
        } else if (step == "parentclass") {
            state_.CurrentClass->ParentClassName = Rest(line);
        } else if (step == "join") {
            AddJoin(words);
        } else if (step == "readonly") {
            state_.ReadOnly = state_.CurrentClass->ReadOnly = true;
        } else if (line == "keys by hand") {
            state_.SetKeysManually = true;
        } else if (step == "answer") {
            ui.Answers.push_back(AnswerNamed(words.at(1)));
        } else if (step == "sql") {
            connection.Connection().Execute(Rest(line));
        } else if (step == "sqlite" || step == "pg") {
            if (step == Script(kind_)) {
                RunLine(Rest(line));
            }
        } else if (step == "collection") {
            state_.CurrentClass->CollectionName = words.at(1);
            state_.CurrentClass->CreateCollection = true;
        } else if (step == "lookup") {
            AddLookup(words);
        } else if (step == "methods") {
            frmBuiltInMethods picker(context, state_, view_);
            picker.SelectRows({words.begin() + 1, words.end()});
            picker.cmdOK_Click();
        } else if (step == "parentmethods") {
            FillParent({words.begin() + 1, words.end()});
        } else if (step == "close") {
            connection.Connection().Close();
        } else if (step == "select") {
            view_.Select({words.begin() + 1, words.end()});
        } else if (step == "key") {
            AddKey(words);
        } else {
            ChangeProperty(words) || RunProcedure(step);
        }
    }

    void AddParent(const std::string& table) {
        auto parent = std::make_shared<JOVClass>(context);
        parent->ClassName = "Parent";
        parent->TableName = table;
        context.Classes->AddExisting(parent, parent->ClassName);
        state_.CurrentClass->ParentClassName = parent->ClassName;
    }

    // The parent class as the editor makes a class of its table.
    void FillParent(const std::vector<std::string>& methods) {
        EditorState state{.TableName = Parent().TableName, .CurrentClass = context.Classes->Item("Parent")};
        RecordingEditorView view;
        KeysAndRelationships keys{context, connection, state, view};
        FieldsAsProperties(context, connection, state, keys).AddFieldsAsProperties();
        frmBuiltInMethods picker(context, state, view);
        picker.SelectRows(methods);
        picker.cmdOK_Click();
    }

    // A relationship as the editor's join button adds it.
    void AddJoin(const std::vector<std::string>& words) {
        auto columns = std::make_shared<Columns>(context);
        columns->Add(words.at(2), "", words.at(3), words.at(2));
        state_.CurrentClass->MOXRelationships()->Add(
            words.at(1), context.Classes->Item(state_.CurrentClass->ParentClassName)->TableName, columns,
            words.at(1));
    }

    void AddLookup(const std::vector<std::string>& words) {
        JOVClass& current = *state_.CurrentClass;
        const auto property = current.MOXProperties()->Item(words.at(1));
        property->LookupTable = words.at(2);
        property->LookupJoinField = words.at(3);
        property->LookupUseOuterJoin = true;
        for (auto field = words.begin() + 4; field != words.end(); ++field) {
            const std::string name = Globals::MakeValidName(context, "Customer_" + *field, false);
            current.MOXMembers()->Add(name, name);
            property->MOXLookupFields()->Add(*field, "String", name, name);
        }
    }

    void AddKey(const std::vector<std::string>& words) {
        auto columns = std::make_shared<MOXColumns>(context);
        for (auto word = words.begin() + 2; word != words.end(); ++word) {
            std::string dataType;
            for (const auto& property : *state_.CurrentClass->MOXProperties()) {
                if (property->FieldName == *word) {
                    dataType = property->DataType;
                }
            }
            columns->Add(*word, dataType, "", *word);
        }
        state_.CurrentClass->MOXKeys()->Add(std::stoi(words.at(1)), columns, words.at(1));
    }

    bool ChangeProperty(const std::vector<std::string>& words) {
        const std::string& step = words.front();
        if (step != "rename" && step != "retype" && step != "untick") {
            return false;
        }
        JOVClass& current = *state_.CurrentClass;
        const auto property = current.MOXProperties()->Item(words.at(1));
        if (step == "untick") {
            property->AddToClass = false;
        } else if (step == "retype") {
            property->DataType = words.at(2);
        } else {
            current.MOXProperties()->Remove(property->PropertyName);
            current.MOXMembers()->Remove(property->PropertyName);
            property->PropertyName = words.at(2);
            current.MOXMembers()->Add(property->PropertyName, property->PropertyName);
            current.MOXProperties()->AddExisting(property, property->PropertyName);
        }
        return true;
    }

    bool RunProcedure(const std::string& name) {
        const std::map<std::string, std::function<void()>> procedures{
            {"AddFieldsAsProperties", [this] { fields_.AddFieldsAsProperties(); }},
            {"DisplayFieldList", [this] { fields_.DisplayFieldList(); }},
            {"RefreshSelectedFields", [this] { fields_.RefreshSelectedFields(); }},
            {"ReadKeys", [this] { keys_.ReadKeys(); }},
            {"ShowRelationshipFields", [this] { keys_.ShowRelationshipFields(); }},
            {"ReadRelationships", [this] { keys_.ReadRelationships(); }},
            {"DisplayRelationships", [this] { keys_.DisplayRelationships(); }},
        };
        const std::size_t boxes = ui.Boxes.size();
        procedures.at(name)();
        log_ << name << "\n";
        for (std::size_t i = boxes; i < ui.Boxes.size(); ++i) {
            const MessageBoxRequest& box = ui.Boxes[i];
            log_ << "  " << EditorFixtureText::BoxText(box);
        }
        return true;
    }

    std::string Rows(EditorList list, const std::string& name) const {
        std::string text = name + "\n";
        for (const EditorRow& row : view_.Rows(list)) {
            text += "  " + row.Key + " | " + row.Text + " | " + row.SubItem1 + " | " +
                    (row.Checked ? "ticked" : "unticked") + " | " + row.Icon + " | " + row.Tag +
                    (row.Selected ? " | selected" : "") + "\n";
        }
        return text;
    }

    std::string Lists() const {
        return "-- left --\n" + Rows(EditorList::lstProperties, "lstProperties") +
               Rows(EditorList::lstParentFields, "lstParentFields") +
               Rows(EditorList::lstFields, "lstFields") + Rows(EditorList::lstJoins, "lstJoins");
    }

    std::string Flags() const {
        std::ostringstream out;
        for (const auto& [label, caption] : view_.Captions) {
            out << (label == EditorLabel::lblParent ? "lblParent" : "lblCurrentTable") << " \"" << caption
                << "\"\n";
        }
        for (long i = 1; i <= state_.CurrentClass->MOXKeys()->Count(); ++i) {
            const auto key = state_.CurrentClass->MOXKeys()->Item(i);
            out << "key \"" << state_.CurrentClass->MOXKeys()->KeyAt(i) << "\" KeyType " << key->KeyType
                << ":";
            for (const auto& column : *key->MOXColumns()) {
                out << " " << column->ColumnName << " " << column->ColumnDataType;
            }
            out << "\n";
        }
        out << "MultiSelect " << (view_.MultiSelect ? Flag(*view_.MultiSelect) : "unset") << "\n"
            << "Visible " << Flag(view_.Visible) << "\n"
            << "SetKeysManually " << Flag(state_.SetKeysManually) << "\n";
        if (view_.TableName) {
            out << "txtTableName Enabled " << Flag(view_.TableName->Enabled) << " ReadOnly "
                << Flag(view_.TableName->ReadOnly) << " TabIndex " << view_.TableName->TabIndex << "\n";
        }
        out << "DisplayProperties " << view_.DisplayPropertiesCalls << "\n"
            << "CloseEditor " << view_.Closes << "\n";
        return out.str();
    }

    fs::path folder_;
    Kind kind_;
    AnyDatabase database_;
    EditorState state_;
    RecordingEditorView view_;
    KeysAndRelationships keys_{context, connection, state_, view_};
    FieldsAsProperties fieldsRead_{context, connection, state_, keys_};
    EditorFields fields_{context, fieldsRead_, state_, view_};
    std::ostringstream log_;
};

class SchemaFixture : public testing::TestWithParam<FixtureFiles::DatabaseCase> {};

TEST_P(SchemaFixture, LeavesTheEditorAndTheClassAsExpected) {
    const fs::path folder = Fixtures / GetParam().Name;
    const fs::path expected = folder / "expected" / Script(GetParam().Database);
    SchemaCase schemaCase(folder, GetParam().Database);
    schemaCase.Run();
    ExpectGolden(schemaCase.EditorText(), expected.string() + ".editor");
    ExpectGolden(schemaCase.ClassSection(), expected.string() + ".class");
}

INSTANTIATE_TEST_SUITE_P(Cases, SchemaFixture, testing::ValuesIn(FixtureFiles::DatabaseCases(Fixtures)),
                         [](const auto& info) { return FixtureFiles::TestName(info.param); });

// ---- The SELECT texts the generated module sends --------------------------

// The key values of the case's file "selects": "<column>=<value>" a line.
std::map<std::string, std::string> KeyValues(const fs::path& file) {
    std::map<std::string, std::string> values;
    std::istringstream lines(FileBytes(file));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() != '#') {
            values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        }
    }
    return values;
}

std::vector<FixtureFiles::DatabaseCase> SelectCases() {
    std::vector<FixtureFiles::DatabaseCase> cases;
    for (const auto& c : FixtureFiles::DatabaseCases(Fixtures)) {
        if (fs::exists(Fixtures / c.Name / "selects")) {
            cases.push_back(c);
        }
    }
    return cases;
}

class GeneratedSelects : public testing::TestWithParam<FixtureFiles::DatabaseCase> {
protected:
    // Runs the SQL text on the case's database: it returns rows, and every
    // field the procedure reads is among their columns.
    static void ExpectRows(db::Connection& database, const std::string& sql,
                           const std::vector<std::string>& read) {
        SCOPED_TRACE(sql);
        db::Recordset rows;
        try {
            rows = database.Query(Win1252ToUtf8(sql));
        } catch (const db::DbError& error) {
            FAIL() << error.what();
        }
        EXPECT_GT(rows.RecordCount(), 0u);
        for (const std::string& field : read) {
            EXPECT_TRUE(rows.FindColumn(Win1252ToUtf8(field))) << field;
        }
    }
};

TEST_P(GeneratedSelects, RunOnTheirDatabaseAndReturnTheRows) {
    const fs::path folder = Fixtures / GetParam().Name;
    SchemaCase schemaCase(folder, GetParam().Database);
    schemaCase.Run();
    JOVClasses& classes = schemaCase.ProjectClasses();
    const JOVClass& Class = schemaCase.Class();
    CodeGeneration generator(schemaCase.Context());
    const MOXOutputs methods = generator.WriteClassMethods(Class, classes);

    // Retrieve's arguments take the key values of their columns.
    const std::map<std::string, std::string> keys = KeyValues(folder / "selects");
    std::map<std::string, std::string> arguments;
    for (const auto& argument : *Class.MOXMethods()->Item("Retrieve")->Arguments()) {
        arguments[argument->VariableName] = keys.at(argument->ColumnName);
    }
    const std::vector<std::string> retrieve = ProcedureLines(methods, "Public Function Retrieve(");
    const std::string retrieveSql = GeneratedSql(arguments).Of(retrieve);
    ASSERT_NE(retrieveSql.find(" WHERE "), std::string::npos) << retrieveSql;
    ExpectRows(schemaCase.Database(), retrieveSql, FieldsRead(retrieve));

    // RetrieveList with the same key condition: its caller writes the WHERE.
    const std::string where = retrieveSql.substr(retrieveSql.find(" WHERE ") + 1);
    const std::vector<std::string> list = ProcedureLines(methods, "Public Function RetrieveList(");
    ExpectRows(schemaCase.Database(), GeneratedSql({{"SQLWhereClause", where}}).Of(list), FieldsRead(list));
}

// A foreign key without a column list joins the parent's primary key in the
// generated code as well: the child's Add takes the parent's key property
// into its own, and the parent's Retrieve reads the children by it.
TEST(GeneratedRelationship, AKeyWithoutAColumnListJoinsTheParentsPrimaryKey) {
    SchemaCase schemaCase(Fixtures / "relationship-without-columns", Kind::SQLite);
    schemaCase.Run();
    JOVClasses& classes = schemaCase.ProjectClasses();
    schemaCase.Context().Project->MTSEnabled = true;
    CodeGeneration generator(schemaCase.Context());
    const std::vector<std::string> add =
        ProcedureLines(generator.WriteClassMethods(schemaCase.Class(), classes), "Public Function Add(");
    EXPECT_THAT(add,
                testing::IsSupersetOf({"    xmlAssist.AddAttribute \"ChildField\", \"JobId\" ,Propogation",
                                       "    xmlAssist.AddAttribute \"ParentField\", \"JobId\",Propogation"}));
    const std::vector<std::string> retrieve = ProcedureLines(
        generator.WriteClassMethods(schemaCase.Parent(), classes), "Public Function Retrieve(");
    EXPECT_THAT(retrieve,
                testing::Contains("    If RetrieveChildren Then mvarFiles.RetrieveRelated mvarJobId"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratedSelects, testing::ValuesIn(SelectCases()),
                         [](const auto& info) { return FixtureFiles::TestName(info.param); });

} // namespace

#include "Fixtures.h"
#include "GeneratedSql.h"
#include "MOXFileManagement.h"
#include "QtSettingsStore.h"
#include "RunFixture.h"
#include "SqlText.h"
#include "VbModuleChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

// Every file the fixtures expect a generation run to write passes the
// checker: the whole runs under generate/ as they stand, and the projects of
// the method and Add/Update cases through a run of their own (their expected
// files are the methods sections of the same modules).

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = FileBytes(entry.path());
    }
    return files;
}

// Cases whose files are expected not to pass, each with its reason.
const std::map<std::string, std::string> Exempt{
    {"generate/ask-cancel-form",
     "the run is cancelled at the test form, so its project file names modules the run "
     "never wrote"},
    {"generate/ask-leave-class",
     "the run leaves a class module that the case put there as a one-line stand-in"},
    {"generate/leave", "the run leaves modules that the case put there as one-line stand-ins"},
    {"addupdate/key-kinds",
     "a class without Retrieve gets the designed line \"You MUST add the Retrieve Function "
     "...\" in place of Update, a note to the developer that is not code"},
};

// The cases of the fixture areas as "<area>/<case>", in order, the exempt
// ones left out.
std::vector<std::string> CasesIn(const std::vector<std::string>& areas) {
    std::vector<std::string> cases;
    for (const std::string& area : areas) {
        for (const std::string& name : CaseFolders(FixturePath(area))) {
            if (!Exempt.contains(area + "/" + name)) {
                cases.push_back(area + "/" + name);
            }
        }
    }
    return cases;
}

class ExpectedRun : public testing::TestWithParam<std::string> {};

TEST_P(ExpectedRun, PassesTheChecker) {
    EXPECT_EQ(ToText(VbModuleChecker().CheckRun(FolderFiles(FixturePath(GetParam()) / "expected"))), "");
}

INSTANTIATE_TEST_SUITE_P(GeneratedModulesTest, ExpectedRun, testing::ValuesIn(CasesIn({"generate"})),
                         CaseName());

class ProjectRun : public RunFixture {
public:
    explicit ProjectRun(const fs::path& projectFile, bool debug) {
        QtSettingsStore settings(temp.Path() / "config");
        MOXFileManagement files(context, settings);
        opened = files.OpenProject(*project, *classes, projectFile.string());
        context.Debug = debug;
    }
    bool opened = false;
};

class CaseProject : public testing::TestWithParam<std::string> {};

TEST_P(CaseProject, GeneratesModulesThatPass) {
    const fs::path folder = FixturePath(GetParam());
    const bool debug = FileBytes(folder / "switches").find("debug") != std::string::npos;
    ProjectRun run(folder / "Project.jov", debug);
    ASSERT_TRUE(run.opened);
    run.Generate();
    ASSERT_EQ(run.events.back().rfind("OperationComplete(", 0), 0u);
    EXPECT_EQ(ToText(VbModuleChecker().CheckRun(run.Files())), "");
}

INSTANTIATE_TEST_SUITE_P(GeneratedModulesTest, CaseProject,
                         testing::ValuesIn(CasesIn({"methods", "addupdate"})), CaseName());

// A section file holds a kind column before "|"; what follows is the line.
std::string SectionText(const std::string& fixture) {
    std::istringstream lines(fixture);
    std::string line;
    std::string text;
    while (std::getline(lines, line)) {
        const auto bar = line.find('|');
        std::string code = bar == std::string::npos ? line : line.substr(bar + 1);
        text += (code.starts_with(" ") ? code.substr(1) : code) + "\r\n";
    }
    return text;
}

// Every file of the section and support-file fixtures, as "<area>/<file>".
std::vector<std::string> SectionFixtureFiles() {
    std::vector<std::string> files;
    for (const std::string area : {"codegen", "supportfiles"}) {
        for (const auto& entry : fs::directory_iterator(FixturePath(area))) {
            files.push_back(area + "/" + entry.path().filename().string());
        }
    }
    std::ranges::sort(files);
    return files;
}

class SectionFixtureFile : public testing::TestWithParam<std::string> {};

TEST_P(SectionFixtureFile, HasClosedBlocksAndTypedDeclarations) {
    const fs::path file = FixturePath(GetParam());
    const std::string text = FileBytes(file);
    const std::string code = GetParam().starts_with("codegen/") ? SectionText(text) : text;
    EXPECT_EQ(ToText(VbModuleChecker().CheckFragment(file.filename().string(), code)), "");
}

INSTANTIATE_TEST_SUITE_P(GeneratedModulesTest, SectionFixtureFile, testing::ValuesIn(SectionFixtureFiles()),
                         CaseName());

// ---- Names that must not become code -------------------------------------

// A project whose table and field names hold double quotes, backticks, "]",
// "'", "&" and ":", some of them written to call Shell should they ever end
// a string literal.
class HostileNames : public testing::TestWithParam<DatabaseProduct> {
protected:
    HostileNames() : run(FixturePath("hostile") / "Project.jov", false) {
        run.context.DatabaseProductOf = [product = GetParam()](const std::string&) { return product; };
        PutFreeTextPayloads();
    }

    // The project's free text, written into literals and comments: each ends
    // its literal should it ever stand in one unquoted, and goes on as a call
    // to PWNED.
    void PutFreeTextPayloads() {
        const std::string payload = "x\" & PWNED() & \"` & PWNED() & `";
        MOXProject& project = *run.project;
        project.SetProjectName("Project " + payload);
        project.ProjectDescription = "Description " + payload;
        project.Author = "Author " + payload;
        project.VBProjectDescription = "Component " + payload;
        project.DataSourceName = "Source " + payload;
        project.SetConnectionString("DSN=Orders;Description=" + payload + ";");
    }

    // Every module of the run, read as code: what its lines do outside their
    // string literals.
    void ExpectNoNameOutsideItsLiteral() const {
        for (const auto& [file, text] : run.Files()) {
            std::istringstream lines(text);
            int number = 0;
            for (std::string line; std::getline(lines, line);) {
                ++number;
                const std::string code = CodeOutsideLiterals(line);
                EXPECT_FALSE(code.empty() && !line.empty() && line != "\r")
                    << file << ":" << number << " " << line;
                EXPECT_EQ(code.find("Shell"), std::string::npos) << file << ":" << number << " " << line;
                EXPECT_EQ(code.find("PWNED"), std::string::npos) << file << ":" << number << " " << line;
            }
        }
    }

    ProjectRun run;
};

TEST_P(HostileNames, StayInsideTheirLiteralsAndQuotedNamesAndTheModulesPassTheChecker) {
    ASSERT_TRUE(run.opened);
    run.Generate();
    ASSERT_EQ(run.events.back().rfind("OperationComplete(", 0), 0u) << run.events.back();
    EXPECT_EQ(ToText(VbModuleChecker().CheckRun(run.Files())), "");
    ExpectNoNameOutsideItsLiteral();
}

// The executor takes the query of every generated Delete and the condition
// of every generated Update as one statement.
TEST_P(HostileNames, GiveDeleteQueriesAndUpdateConditionsThatTheExecutorTakes) {
    ASSERT_TRUE(run.opened);
    for (const auto& Class : *run.classes) {
        const MOXOutputs methods = run.generator.WriteClassMethods(*Class, *run.classes);
        if (!Class->MOXMethods()->Item("Delete")) {
            continue;
        }
        std::vector<std::string> deleteLines = ProcedureLines(methods, "Public Function Delete(");
        if (deleteLines.empty()) {
            deleteLines = ProcedureLines(methods, "Friend Function Delete(");
        }
        const std::string query = GeneratedSql({}, "1").Of(deleteLines);
        ASSERT_FALSE(query.empty()) << Class->ClassName;
        EXPECT_TRUE(JOVCS::DeleteQueryOf(query)) << query;
        for (const std::string& line : Texts(methods)) {
            const std::size_t start = line.find("AddAttribute \"Query\", ");
            if (start != std::string::npos) {
                const std::size_t end = line.rfind(", Modification");
                const std::size_t from = start + std::string("AddAttribute \"Query\", ").size();
                const std::string condition = GeneratedSql({}, "1").Expression(line.substr(from, end - from));
                EXPECT_TRUE(JOVCS::IsOneStatement(condition)) << condition;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GeneratedModulesTest, HostileNames,
                         testing::Values(DatabaseProduct::SQLite, DatabaseProduct::PostgreSQL),
                         [](const auto& info) {
                             return info.param == DatabaseProduct::SQLite ? std::string("SQLite")
                                                                          : std::string("PostgreSQL");
                         });

// Where the data source's quote cannot carry a name, or a name holds a line
// break, the run stops before it writes anything and says which name.
TEST(HostileNamesRefused, BeforeAnyFileIsWritten) {
    struct Case {
        DatabaseProduct Product;
        std::string Name; // what the run's message names
        std::function<void(JOVClasses&)> Change;
    };
    const std::vector<Case> cases{
        // Square brackets, assumed for a data source this machine does not
        // know, cannot carry a double quote.
        {DatabaseProduct::Unknown, "Customers\" & Shell(\"touch x\") & \"", [](JOVClasses&) {}},
        {DatabaseProduct::SQLite, "Ship\nTo",
         [](JOVClasses& classes) {
             classes.Item("Order")->MOXProperties()->Item(1)->FieldName = "Ship\nTo";
         }},
        // A join column that no property of the parent holds: the parent's
        // Update could not pass its key to the child.
        {DatabaseProduct::SQLite, "The class Order cannot be generated. The join column CustomerNo",
         [](JOVClasses& classes) {
             classes.Item("Order")->MOXRelationships()->Item(1)->Columns()->Item(1)->JoinColumnName =
                 "CustomerNo";
         }},
    };
    for (const Case& c : cases) {
        ProjectRun run(FixturePath("hostile") / "Project.jov", false);
        ASSERT_TRUE(run.opened);
        run.context.DatabaseProductOf = [&c](const std::string&) { return c.Product; };
        c.Change(*run.classes);
        run.Generate();
        ASSERT_EQ(run.events.back().rfind("OperationAborted(", 0), 0u) << run.events.back();
        EXPECT_NE(run.events.back().find(c.Name), std::string::npos) << run.events.back();
        EXPECT_TRUE(run.Files().empty());
    }
}

// Every place whose text becomes a name in the generated code, with each
// text that would end the name and go on as code: the run stops before it
// writes anything, naming the class, the place and the text.
TEST(HostileNamesRefused, InEveryIdentifierPlaceBeforeAnyFileIsWritten) {
    using Change = std::function<void(ProjectRun&, const std::string&)>;
    const auto customer = [](ProjectRun& run) { return run.classes->Item("Customer"); };
    const auto retrieve = [customer](ProjectRun& run) {
        return customer(run)->MOXMethods()->Item("Retrieve");
    };
    struct Place {
        std::string Owner; // the class or the project the message names
        std::string What;  // the place as the message names it
        Change Set;
    };
    const std::vector<Place> places{
        {"The class Customer", "The argument name of the method Retrieve",
         [retrieve](ProjectRun& run, const std::string& v) {
             retrieve(run)->Arguments()->Item(1)->VariableName = v;
         }},
        {"The class Customer", "The data type of the property CompanyName",
         [customer](ProjectRun& run, const std::string& v) {
             customer(run)->MOXProperties()->Item("CompanyName")->DataType = v;
         }},
        {"The class Customer", "The return data type of the method Retrieve",
         [retrieve](ProjectRun& run, const std::string& v) { retrieve(run)->ReturnDataType = v; }},
        {"The class Customer", "The data type of the argument CustomerID of the method Retrieve",
         [retrieve](ProjectRun& run, const std::string& v) {
             retrieve(run)->Arguments()->Item(1)->ParameterDataType = v;
         }},
        {"The class Customer", "The property name",
         [customer](ProjectRun& run, const std::string& v) {
             customer(run)->MOXProperties()->Item("CompanyName")->PropertyName = v;
         }},
        {"The class Customer", "The event name",
         [customer](ProjectRun& run, const std::string& v) {
             customer(run)->MOXEvents()->Item("ErrorOccurred")->EventName = v;
         }},
        {"The class ", "The class name",
         [customer](ProjectRun& run, const std::string& v) { customer(run)->ClassName = v; }},
        {"The class Customer", "The collection name",
         [customer](ProjectRun& run, const std::string& v) { customer(run)->CollectionName = v; }},
        {"The project", "The wrapper class name",
         [](ProjectRun& run, const std::string& v) { run.project->WrapperClassName = v; }},
        {"The project", "The project name",
         [](ProjectRun& run, const std::string& v) { run.project->VBProjectName = v; }},
        {"The project", "The class prefix",
         [](ProjectRun& run, const std::string& v) { run.project->ClassPrefix = v; }},
        {"The project", "The module prefix",
         [](ProjectRun& run, const std::string& v) { run.project->ModulePrefix = v; }},
        {"The project", "The prefix of String",
         [](ProjectRun& run, const std::string& v) { run.project->PrefixString = v; }},
    };
    // The last one holds U+202E, right-to-left override, as the data file's
    // bytes give it.
    const std::vector<std::string> payloads{"A` & PWNED() & `", "A]: PWNED: Rem [",     "A:PWNED",
                                            "A & PWNED",        "A) : PWNED : Call X(", "A\xE2\x80\xAE"};
    for (const Place& place : places) {
        for (const std::string& payload : payloads) {
            ProjectRun run(FixturePath("hostile") / "Project.jov", false);
            ASSERT_TRUE(run.opened);
            run.context.DatabaseProductOf = [](const std::string&) { return DatabaseProduct::SQLite; };
            place.Set(run, payload);
            run.Generate();
            const std::string& last = run.events.back();
            ASSERT_EQ(last.rfind("OperationAborted(" + place.Owner, 0), 0u) << place.What << ": " << last;
            EXPECT_NE(last.find(place.What + " \"" + payload + "\""), std::string::npos) << last;
            EXPECT_TRUE(run.Files().empty()) << place.What << ": " << payload;
        }
    }
}

// Names with letters of Windows-1252 outside ASCII are names.
TEST(LatinNames, GenerateModulesThatPassTheChecker) {
    ProjectRun run(FixturePath("hostile") / "Project.jov", false);
    ASSERT_TRUE(run.opened);
    run.context.DatabaseProductOf = [](const std::string&) { return DatabaseProduct::SQLite; };
    const auto customer = run.classes->Item("Customer");
    customer->ClassName = "Gr\xF6\xDF"
                          "e";
    customer->CollectionName = "Gr\xF6\xDF"
                               "en";
    for (const auto& Class : *run.classes) {
        if (Class->ParentClassName == "Customer") {
            Class->ParentClassName = customer->ClassName;
        }
    }
    customer->MOXProperties()->Item("CompanyName")->PropertyName = "Stra\xDF"
                                                                   "e";
    run.Generate();
    ASSERT_EQ(run.events.back().rfind("OperationComplete(", 0), 0u) << run.events.back();
    EXPECT_EQ(ToText(VbModuleChecker().CheckRun(run.Files())), "");
    EXPECT_TRUE(run.Files().contains("Gr\xC3\xB6\xC3\x9F"
                                     "e.cls"));
}

} // namespace

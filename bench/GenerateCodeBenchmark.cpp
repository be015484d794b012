// A whole generation run of a large project: into an empty folder, into a
// folder full of the files of an earlier run (every file backed up first),
// and, as the floor, the same bytes written with plain streams.

#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const FieldTypes[] = {"String",  "Long",   "Date",    "Currency",
                                  "Boolean", "Double", "Integer", "Variant"};

const char* const BuiltInMethods[] = {"Add",
                                      "Update",
                                      "Delete",
                                      "Clone",
                                      "Clear",
                                      "Retrieve",
                                      "RetrieveIdentity",
                                      "RetrieveList",
                                      "RetrieveListToTreeView"};

void AddField(JOVClass& Class, const std::string& name, const std::string& type, bool identity) {
    auto property = std::make_shared<MOXProperty>();
    property->PropertyName = name;
    property->FieldName = name;
    property->DataType = type;
    property->FieldDataType = type;
    property->FieldIsIdentityCol = identity;
    property->Scope = "Public";
    property->AddToClass = true;
    property->PropertyGet = true;
    property->PropertyLetSet = !identity;
    if (type == "String") {
        property->EnforceMaxLength = true;
        property->MaxLength = 50;
    }
    Class.MOXProperties()->AddExisting(property, name);
}

// A class of 20 fields with a primary and an identity key, a collection and
// the built-in data methods; every second class is the child of the class
// before it, related through its ParentID.
std::shared_ptr<JOVClass> MakeClass(const ProgramContext& context, int number) {
    auto Class = std::make_shared<JOVClass>(context);
    const std::string name = "Table" + std::to_string(number);
    Class->ClassName = name;
    Class->TableName = name + "s";
    Class->CreateCollection = true;
    Class->CollectionName = name + "s";
    Class->RetrieveByPrimaryKey = true;
    Class->DeleteByPrimaryKey = true;
    AddField(*Class, "ID", "Long", true);
    const bool child = number % 2 == 1;
    if (child) {
        AddField(*Class, "ParentID", "Long", false);
        const std::string parentTable = "Table" + std::to_string(number - 1) + "s";
        Class->ParentClassName = "Table" + std::to_string(number - 1);
        Class->MOXRelationships()
            ->Add("FK_" + parentTable, parentTable, nullptr, "FK_" + parentTable)
            ->Columns()
            ->Add("ParentID", "Long", "ID", "ParentID");
    }
    for (int field = child ? 2 : 1; field < 20; ++field) {
        AddField(*Class, "Field" + std::to_string(field), FieldTypes[field % 8], false);
    }
    Class->MOXKeys()->Add(0, nullptr, "0")->MOXColumns()->Add("ID", "Long", "", "ID");
    Class->MOXKeys()->Add(1, nullptr, "1")->MOXColumns()->Add("ID", "Long", "", "ID");
    for (const char* method : BuiltInMethods) {
        auto added = Class->MOXMethods()->Add(method, true, nullptr, "Boolean", "Public", false, method);
        if (std::string(method) == "Retrieve" || std::string(method) == "Delete") {
            added->Arguments()->Add("ID", 1, true, "ID", "Long", false, "", false, "ID");
        }
    }
    return Class;
}

struct BenchProject {
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::shared_ptr<MOXProject> project = std::make_shared<MOXProject>();
    std::shared_ptr<JOVClasses> classes = std::make_shared<JOVClasses>(context);
    CodeGeneration generator{context};

    explicit BenchProject(int classCount) {
        context.Unattended = true;
        context.ErrorStream = nullptr;
        context.Project = project;
        context.Classes = classes;
        project->SetProjectName("Bench");
        project->VBProjectName = "BenchData";
        project->WrapperClassName = "Bench";
        project->ClassPrefix = "cls";
        project->SetConnectionString("PROVIDER=MSDASQL;DSN=Bench;");
        for (int number = 0; number < classCount; ++number) {
            classes->AddExisting(MakeClass(context, number), "Table" + std::to_string(number), false);
        }
    }

    void Generate(const fs::path& folder, long fileHandling) {
        generator.GenerateCode(*project, *classes, folder.string(), fileHandling, false);
    }
};

// Empties a folder.
void Clear(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
}

std::map<std::string, std::string> ReadFolder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        files[entry.path().filename().string()] = text.str();
    }
    return files;
}

void SetBytes(benchmark::State& state, const fs::path& folder) {
    std::int64_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        bytes += static_cast<std::int64_t>(entry.file_size());
    }
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["files"] = static_cast<double>(std::distance(fs::directory_iterator(folder), {}));
}

void BM_GenerateIntoEmptyFolder(benchmark::State& state) {
    BenchProject project(static_cast<int>(state.range(0)));
    TempFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        Clear(folder.Path());
        state.ResumeTiming();
        project.Generate(folder.Path(), 0);
    }
    SetBytes(state, folder.Path());
}

void BM_GenerateIntoFullFolder(benchmark::State& state) {
    BenchProject project(static_cast<int>(state.range(0)));
    TempFolder folder;
    project.Generate(folder.Path(), 0);
    for (auto _ : state) {
        project.Generate(folder.Path(), 3);
    }
    state.counters["files"] = static_cast<double>(std::distance(fs::directory_iterator(folder.Path()), {}));
}

// The floor: the bytes of one run, captured once, written with plain streams.
void BM_WriteSameBytesWithStreams(benchmark::State& state) {
    BenchProject project(static_cast<int>(state.range(0)));
    TempFolder source;
    project.Generate(source.Path(), 0);
    const auto files = ReadFolder(source.Path());
    TempFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        Clear(folder.Path());
        state.ResumeTiming();
        for (const auto& [name, content] : files) {
            std::ofstream(folder.Path() / name, std::ios::binary) << content;
        }
    }
    SetBytes(state, folder.Path());
}

BENCHMARK(BM_GenerateIntoEmptyFolder)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateIntoFullFolder)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSameBytesWithStreams)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

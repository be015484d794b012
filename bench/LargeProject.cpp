#include "LargeProject.h"

#include "JOVClass.h"

namespace fs = std::filesystem;

namespace {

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

} // namespace

void Clear(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
}

BenchProject::BenchProject(int classCount) {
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

void BenchProject::Generate(const fs::path& folder, long fileHandling) {
    generator.GenerateCode(*project, *classes, folder.string(), fileHandling, false);
}

#include "LargeProject.h"

#include "BenchClasses.h"

#include <optional>

namespace fs = std::filesystem;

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
        // Every second class is the child of the class before it.
        const auto parent = number % 2 == 1 ? std::optional(number - 1) : std::nullopt;
        classes->AddExisting(MakeClass(context, number, 20, parent), "Table" + std::to_string(number), false);
    }
}

void BenchProject::Generate(const fs::path& folder, long fileHandling) {
    generator.GenerateCode(*project, *classes, folder.string(), fileHandling, false);
}

void Clear(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
}

/*
 * Wires the context to the project and the class collection, names the project and sets its
 * connection string, then adds classCount classes of 20 fields each; for example, class 1 is class
 * 0's child and class 2 has no parent.
 */
#include "BenchModel.h"

#include "BenchClasses.h"

#include <optional>
#include <string>

BenchModel::BenchModel(int classCount) {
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

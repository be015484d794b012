#pragma once

#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// An open project with its classes in a program context whose boxes are
// recorded, and the generator that reads it.
struct WriterFixture {
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::ostringstream errors;
    std::shared_ptr<MOXProject> project = std::make_shared<MOXProject>();
    std::shared_ptr<JOVClasses> classes = std::make_shared<JOVClasses>(context);
    CodeGeneration generator{context};

    WriterFixture();

    // Appends a class standing for a table; an empty collection name makes
    // none.
    std::shared_ptr<JOVClass> AddClass(const std::string& name, const std::string& table = "Table",
                                       const std::string& parent = {}, const std::string& collection = {});
};

// The texts of the lines, in order.
std::vector<std::string> Texts(const MOXOutputs& lines);

// Whether the list holds a line of exactly this text.
bool HasLine(const MOXOutputs& lines, const std::string& text);

#pragma once

#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "PreviewListing.h"
#include "RecordingUserInterface.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

// One line as the pane shows it: text, bold, colour, icon.
using ShownLine = std::tuple<std::string, bool, OleColor, std::string>;

std::vector<ShownLine> Shown(const MOXOutputs& Lines);
std::vector<ShownLine> Shown(const PreviewListing& Listing);

// A class appended to the context's open project under its name.
std::shared_ptr<JOVClass> AddClass(const ProgramContext& Context, const std::string& ClassName,
                                   const std::string& TableName = {});

// An open project with its own context, boxes and generator, as the main
// window holds one.
struct PreviewProject {
    PreviewProject();
    // Opens a project file of tests/fixtures (path below that folder).
    explicit PreviewProject(const std::string& FixtureProject);

    // A class appended to the project under its name.
    std::shared_ptr<JOVClass> AddClass(const std::string& ClassName, const std::string& TableName = {});
    static void AddProperties(JOVClass& Class, int Count);
    static void AddMethod(JOVClass& Class, const std::string& MethodName);
    static void AddKey(JOVClass& Class, std::int32_t KeyType, const std::vector<std::string>& Columns);

    // What the selection of a node with that text (and first child) shows.
    PreviewSource Source(const std::string& SelectedNodeText, const std::string& FirstChildNodeText = {});
    PreviewListing Display(long DisplayItem, const std::string& SelectedNodeText,
                           const std::string& FirstChildNodeText = {});

    JOVClass& Class(const std::string& ClassName) const { return *context.Classes->Item(ClassName); }

    RecordingUserInterface ui;
    ProgramContext context{ui};
    CodeGeneration MOX{context};
};

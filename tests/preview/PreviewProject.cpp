/*
 * Helpers shared by the preview tests. Shown flattens writer output into tuples that can be
 * compared. PreviewProject owns a recording user interface, a program context and a code
 * generator; it opens a fixture project or builds classes in code. Display goes through Source and
 * BuildPreview, so a test gets the listing a builder makes for a display kind and a node
 * selection.
 */
#include "PreviewProject.h"

#include "Fixtures.h"
#include "PreviewBuilders.h"
#include "SectionFixture.h"

#include <gtest/gtest.h>

std::vector<ShownLine> Shown(const MOXOutputs& Lines) {
    std::vector<ShownLine> shown;
    for (const auto& line : Lines) {
        // Keeps each line's text, bold flag, fore colour and icon key, in the list's order.
        shown.emplace_back(line->LineText, line->Bold, line->ForeColor, line->Icon);
    }
    return shown;
}

std::vector<ShownLine> Shown(const PreviewListing& Listing) {
    std::vector<ShownLine> shown;
    // Concatenates the lists in order; a listing with no lists gives an empty vector.
    for (const MOXOutputs& list : Listing.Lists) {
        const auto lines = Shown(list);
        shown.insert(shown.end(), lines.begin(), lines.end());
    }
    return shown;
}

PreviewProject::PreviewProject() {
    context.Project = std::make_shared<MOXProject>();
    // Classes is built from the context after Project is set, so the class collection is made with
    // a context that already holds the project.
    context.Classes = std::make_shared<JOVClasses>(context);
}

// Delegating first makes the project and classes exist before opening. A failed open only records
// a failure, so the test goes on with whatever was read.
PreviewProject::PreviewProject(const std::string& FixtureProject) : PreviewProject() {
    EXPECT_TRUE(OpenFixtureProject(context, *context.Project, *context.Classes, FixturePath(FixtureProject)))
        << FixtureProject;
    // What opening showed is not the preview's.
    ui.Pointers.clear();
    // Cleared so the tests' checks on Boxes and Pointers see only what the preview itself did.
    ui.Boxes.clear();
}

std::shared_ptr<JOVClass> AddClass(const ProgramContext& Context, const std::string& ClassName,
                                   const std::string& TableName) {
    auto Class = std::make_shared<JOVClass>(Context);
    Class->ClassName = ClassName;
    Class->TableName = TableName;
    // The class is keyed by its ClassName; TableName may be empty, which the class-code tests show
    // as a plain "Class" icon.
    Context.Classes->AddExisting(Class, ClassName);
    return Class;
}

std::shared_ptr<JOVClass> PreviewProject::AddClass(const std::string& ClassName,
                                                   const std::string& TableName) {
    return ::AddClass(context, ClassName, TableName);
}

void PreviewProject::AddProperties(JOVClass& Class, int Count) {
    for (int i = 1; i <= Count; ++i) {
        auto property = std::make_shared<MOXProperty>();
        // Properties are named Field1 to FieldCount. Each is a public String with Get and Let/Set,
        // added to the class, and its field name equals its property name.
        property->PropertyName = "Field" + std::to_string(i);
        property->FieldName = property->PropertyName;
        property->DataType = "String";
        property->Scope = "Public";
        property->AddToClass = true;
        property->PropertyGet = true;
        property->PropertyLetSet = true;
        Class.MOXProperties()->AddExisting(property, property->PropertyName);
    }
}

void PreviewProject::AddMethod(JOVClass& Class, const std::string& MethodName) {
    Class.MOXMethods()->Add(MethodName, true, nullptr, "", "Public", false, MethodName);
}

void PreviewProject::AddKey(JOVClass& Class, std::int32_t KeyType, const std::vector<std::string>& Columns) {
    // The key's name is its type as text, and every column is given the Long type.
    auto key = Class.MOXKeys()->Add(KeyType, nullptr, std::to_string(KeyType));
    for (const std::string& column : Columns) {
        key->MOXColumns()->Add(column, "Long", "", column);
    }
}

PreviewSource PreviewProject::Source(const std::string& SelectedNodeText,
                                     const std::string& FirstChildNodeText) {
    return PreviewSource{.Context = context,
                         .Project = *context.Project,
                         .Classes = *context.Classes,
                         .MOX = MOX,
                         .SelectedNodeText = SelectedNodeText,
                         .FirstChildNodeText = FirstChildNodeText};
}

PreviewListing PreviewProject::Display(long DisplayItem, const std::string& SelectedNodeText,
                                       const std::string& FirstChildNodeText) {
    // PreviewBuilderOf picks the builder for the display kind, the same path the main window
    // takes.
    return BuildPreview(PreviewBuilderOf(DisplayItem), Source(SelectedNodeText, FirstChildNodeText));
}

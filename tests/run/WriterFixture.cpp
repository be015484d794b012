/*
 * Builds the shared writer fixture. The constructor ties the error stream, project and class list
 * into the context the generator reads. AddClass and the text helpers shape classes and outputs
 * for the tests.
 */
#include "WriterFixture.h"

#include <algorithm>

WriterFixture::WriterFixture() {
    context.ErrorStream = &errors;
    context.Project = project;
    context.Classes = classes;
    project->VBProjectName = "SalesData";
    project->WrapperClassName = "SalesWrapper";
}

std::shared_ptr<JOVClass> WriterFixture::AddClass(const std::string& name, const std::string& table,
                                                  const std::string& parent, const std::string& collection) {
    auto Class = std::make_shared<JOVClass>(context);
    Class->ClassName = name;
    Class->TableName = table;
    Class->ParentClassName = parent;
    // A class gets a collection exactly when a collection name is given; the empty default means
    // none.
    Class->CreateCollection = !collection.empty();
    Class->CollectionName = collection;
    // The class name doubles as the key under which the class is added.
    classes->AddExisting(Class, name);
    return Class;
}

std::vector<std::string> Texts(const MOXOutputs& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) {
        texts.push_back(line->LineText);
    }
    return texts;
}

bool HasLine(const MOXOutputs& lines, const std::string& text) {
    const auto texts = Texts(lines);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

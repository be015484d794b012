/*
 * Sets up the shared member-editor fixture. The class gets a Long field property ID, marked as its
 * default property, and the user methods Load and Save. AddMethod registers further user methods
 * and attaches Long arguments to them. The free helpers build single arguments and read a list
 * back as names or Index values, in the list's own iteration order.
 */
#include "MemberEditorFixture.h"

#include "JOVArguments.h"

MemberEditorFixture::MemberEditorFixture() {
    editor.AddFieldProperty("ID", "ID", "Long");
    // The property is looked up after AddFieldProperty has added it under the key "ID", so the
    // flag is set on the stored entry.
    editor.Class().MOXProperties()->Item("ID")->DefaultProperty = true;
    AddMethod("Load");
    AddMethod("Save");
}

std::shared_ptr<MOXMethod> MemberEditorFixture::AddMethod(const std::string& name,
                                                          const std::vector<std::string>& arguments) {
    editor.AddUserMethod(name);
    const auto method = editor.Class().MOXMethods()->Item(name);
    int index = 0;
    for (const std::string& argument : arguments) {
        // The pre-increment numbers arguments from 1 in the order given, so {"x", "y"} get Index 1
        // and 2.
        AddArgument(*method->Arguments(), argument, ++index);
    }
    return method;
}

std::shared_ptr<MOXParameter> AddArgument(ParameterList& list, const std::string& name, int index,
                                          bool optional) {
    auto argument = std::make_shared<MOXParameter>();
    argument->VariableName = name;
    argument->ParameterDataType = "Long";
    // Index is held in 16 bits, so the int passed in is narrowed here.
    argument->Index = static_cast<std::int16_t>(index);
    argument->OptionalIndicator = optional;
    // The entry is keyed by its name, which lets tests look it up with Item(name) and lets the
    // dialog's duplicate check find it.
    list.AddExisting(argument, name);
    return argument;
}

std::vector<std::string> ArgumentNames(const ParameterList& list) {
    std::vector<std::string> names;
    // Both readers walk the list in collection order, so a test sees any reordering the editor
    // makes.
    for (const auto& argument : list) {
        names.push_back(argument->VariableName);
    }
    return names;
}

std::vector<int> ArgumentIndexes(const ParameterList& list) {
    std::vector<int> indexes;
    for (const auto& argument : list) {
        indexes.push_back(argument->Index);
    }
    return indexes;
}

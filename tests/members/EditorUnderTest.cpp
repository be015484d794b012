/*
 * Sets up class editor state for tests that have no window. A shared class named Employee is under
 * edit, with helpers that add field properties, keys and hand-made methods the way the editor
 * registers them. Other helpers flatten the recorded boxes, picker rows and member lists into
 * vectors of strings, so tests can compare them in order.
 */
#include "EditorUnderTest.h"

#include <memory>

EditorUnderTest::EditorUnderTest() {
    // The class is built with the context, and the context is bound to the recording interface
    // declared before it.
    state.CurrentClass = std::make_shared<JOVClass>(context);
    Class().ClassName = "Employee";
}

void EditorUnderTest::SetTable(const std::string& table) {
    state.TableName = table;
    // The editor state and the class each keep a table name, and code under test may read either
    // one.
    Class().TableName = table;
}

void EditorUnderTest::AddFieldProperty(const std::string& PropertyName, const std::string& FieldName,
                                       const std::string& DataType, bool identity, bool addToClass) {
    auto property = std::make_shared<MOXProperty>();
    property->PropertyName = PropertyName;
    property->FieldName = FieldName;
    property->DataType = DataType;
    property->FieldIsIdentityCol = identity;
    property->AddToClass = addToClass;
    // A property is registered both in the property list and in the member list, which the name
    // helpers and the member counts read separately.
    Class().MOXProperties()->AddExisting(property, PropertyName);
    Class().MOXMembers()->Add(PropertyName, PropertyName);
}

void EditorUnderTest::AddIdentityKey(const std::string& column) {
    auto key = Class().MOXKeys()->Add(1, nullptr, "1");
    // The identity column is always given the type Long, whatever the property's type is.
    key->MOXColumns()->Add(column, "Long", "", column);
}

void EditorUnderTest::AddPrimaryKey(const std::vector<std::pair<std::string, std::string>>& columns) {
    auto key = Class().MOXKeys()->Add(0, nullptr, "0");
    for (const auto& [name, type] : columns) {
        key->MOXColumns()->Add(name, type, "", name);
    }
}

void EditorUnderTest::AddUserMethod(const std::string& name) {
    // As with properties, the method also goes into the member list, so the class's member count
    // includes it.
    Class().MOXMethods()->Add(name, false, nullptr, "", "Public", false, name);
    Class().MOXMembers()->Add(name, name);
}

std::vector<std::string> EditorUnderTest::BoxTitles() const {
    std::vector<std::string> titles;
    for (const MessageBoxRequest& box : ui.Boxes) {
        titles.push_back(box.Title);
    }
    return titles;
}

std::vector<std::string> RowTexts(const BuiltInPicker& picker) {
    std::vector<std::string> texts;
    for (const BuiltInRow& row : picker.Rows()) {
        texts.push_back(row.Text);
    }
    return texts;
}

namespace {

// Reads one string field from each element through a member pointer, dereferencing each element,
// and keeps the list's order.
template <class List, class Member>
std::vector<std::string> Names(const List& list, std::string Member::*name) {
    std::vector<std::string> names;
    for (const auto& member : list) {
        names.push_back((*member).*name);
    }
    return names;
}

} // namespace

std::vector<std::string> MethodNames(const JOVClass& Class) {
    return Names(*Class.MOXMethods(), &MOXMethod::MethodName);
}

std::vector<std::string> EventNames(const JOVClass& Class) {
    return Names(*Class.MOXEvents(), &moxEvent::EventName);
}

std::vector<std::string> PropertyNames(const JOVClass& Class) {
    return Names(*Class.MOXProperties(), &MOXProperty::PropertyName);
}

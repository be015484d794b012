#pragma once

#include "BuiltInPicker.h"
#include "EditorState.h"
#include "JOVClass.h"
#include "ProgramContext.h"
#include "RecordingEditorView.h"
#include "RecordingUserInterface.h"

#include <string>
#include <utility>
#include <vector>

// A class editor without a window: a new class "Employee" under edit, built
// up by the test, with the recording boxes and the recording view.
struct EditorUnderTest {
    EditorUnderTest();

    JOVClass& Class() const { return *state.CurrentClass; }

    // The editor's table box and the class's table, kept equal as the editor keeps them.
    void SetTable(const std::string& table);
    // A field property, registered as the class editor registers it.
    void AddFieldProperty(const std::string& PropertyName, const std::string& FieldName,
                          const std::string& DataType, bool identity = false, bool addToClass = true);
    // The identity key "1" over one column.
    void AddIdentityKey(const std::string& column);
    // The primary key "0" over columns of (name, type).
    void AddPrimaryKey(const std::vector<std::pair<std::string, std::string>>& columns);
    // A method made by hand (not built-in), registered.
    void AddUserMethod(const std::string& name);
    // The titles of the boxes shown so far.
    std::vector<std::string> BoxTitles() const;

    RecordingUserInterface ui;
    ProgramContext context{ui};
    EditorState state;
    RecordingEditorView view;
};

// The texts of a picker's rows, in order.
std::vector<std::string> RowTexts(const BuiltInPicker& picker);
// Member names of a list in order.
std::vector<std::string> MethodNames(const JOVClass& Class);
std::vector<std::string> EventNames(const JOVClass& Class);
std::vector<std::string> PropertyNames(const JOVClass& Class);

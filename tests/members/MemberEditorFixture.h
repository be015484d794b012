#pragma once

#include "ArgumentScript.h"
#include "EditorUnderTest.h"
#include "MOXMethod.h"
#include "ParameterList.h"
#include "frmAddEditArgument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The class "Employee" of the editor tests with the property ID as its
// default property, the user methods Load and Save, the argument dialog on
// a scripted form, and the recording boxes.
class MemberEditorFixture : public testing::Test {
protected:
    MemberEditorFixture();

    // A user method, registered, with arguments named in Index order.
    std::shared_ptr<MOXMethod> AddMethod(const std::string& name,
                                         const std::vector<std::string>& arguments = {});
    // The boxes shown so far, by title.
    std::vector<std::string> BoxTitles() const { return editor.BoxTitles(); }
    const MessageBoxRequest& LastBox() const { return editor.ui.Boxes.back(); }
    void Answer(MsgResult answer) { editor.ui.Answers.push_back(answer); }

    EditorUnderTest editor;
    ArgumentScript script;
    frmAddEditArgument argumentDialog{editor.context, script.Form()};
};

// Adds a required argument "as Long" to a list.
std::shared_ptr<MOXParameter> AddArgument(ParameterList& list, const std::string& name, int index,
                                          bool optional = false);
// The names of a list's entries in collection order, and their Index values.
std::vector<std::string> ArgumentNames(const ParameterList& list);
std::vector<int> ArgumentIndexes(const ParameterList& list);

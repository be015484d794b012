/*
 * Tests ConfirmDefaultMember, which asks through the recording message boxes before a member
 * becomes the class default, and ApplyDefaultMember, which sets a member's flag and clears the
 * others. The fixture builds a class that already has ID and Code as default properties and Load
 * as the default method. Answers queued on editor.ui decide each box, and Texts returns the box
 * texts in the order they were shown.
 */
#include "DefaultMember.h"
#include "EditorUnderTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A class with the properties ID (default) and Name, the default property
// Code, and the methods Load (default) and Save.
class DefaultMemberTest : public testing::Test {
protected:
    DefaultMemberTest() {
        for (const char* name : {"ID", "Name", "Code"}) {
            editor.AddFieldProperty(name, name, "Long");
        }
        // Two properties are marked default, so the tests can see which of them the confirmation
        // asks about.
        editor.Class().MOXProperties()->Item("ID")->DefaultProperty = true;
        editor.Class().MOXProperties()->Item("Code")->DefaultProperty = true;
        editor.AddUserMethod("Load");
        editor.AddUserMethod("Save");
        editor.Class().MOXMethods()->Item("Load")->DefaultMethod = true;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : editor.ui.Boxes) {
            texts.push_back(box.Text);
        }
        return texts;
    }

    EditorUnderTest editor;
};

TEST_F(DefaultMemberTest, ThePropertyDialogAsksAboutOtherPropertiesThenMethods) {
    // Code is the target, so no box asks about Code itself; with no answers queued the call is
    // expected to confirm, and the property question comes before the method question.
    EXPECT_TRUE(ConfirmDefaultMember(editor.context, editor.Class(), DefaultMemberKind::Property, "Code"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "The ID property is currently set as the default property.\r\n"
                           "Are you sure you want to change the default property to Code?",
                           "The Load method is currently set as the default method.\r\n"
                           "Are you sure you want to change the default interface setting to Code?"}));
    for (const MessageBoxRequest& box : editor.ui.Boxes) {
        EXPECT_EQ(box.Title, "Confirm Change Default Property");
        EXPECT_EQ(box.Buttons, MsgButtons::OKCancel);
        EXPECT_EQ(box.Icon, MsgIcon::Information);
    }
}

TEST_F(DefaultMemberTest, TheMethodEditorAsksAboutOtherMethodsThenEveryDefaultProperty) {
    // OK answers the method question and Cancel answers the ID question, so the second default
    // property, Code, is never asked about and the result is false.
    editor.ui.Answers = {MsgResult::OK, MsgResult::Cancel};
    EXPECT_FALSE(ConfirmDefaultMember(editor.context, editor.Class(), DefaultMemberKind::Method, "Save"));
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"The Load method is currently set as the default method.\r\n"
                                        "Are you sure you want to change the default method to Save?",
                                        "The ID property is currently set as the default property.\r\n"
                                        "Are you sure you want to change the default interface to Save?"}))
        << "the first Cancel ends the questions";
    EXPECT_TRUE(editor.Class().MOXMethods()->Item("Load")->DefaultMethod) << "the class is not changed";
}

TEST_F(DefaultMemberTest, ANewDefaultIsTheOnlyOneAndAClearedOneLeavesNone) {
    JOVClass& Class = editor.Class();
    const auto save = Class.MOXMethods()->Item("Save");
    // ApplyDefaultMember takes the member's flag by reference and sets it to the given value.
    ApplyDefaultMember(Class, DefaultMemberKind::Method, save->DefaultMethod, true);
    EXPECT_TRUE(save->DefaultMethod);
    EXPECT_FALSE(Class.MOXMethods()->Item("Load")->DefaultMethod);
    // Making a method the default also clears every default property, here both ID and Code.
    for (const auto& property : *Class.MOXProperties()) {
        EXPECT_FALSE(property->DefaultProperty) << property->PropertyName;
    }

    const auto name = Class.MOXProperties()->Item("Name");
    // The reverse holds as well: a new default property clears the default method Save.
    ApplyDefaultMember(Class, DefaultMemberKind::Property, name->DefaultProperty, true);
    EXPECT_TRUE(name->DefaultProperty);
    EXPECT_FALSE(save->DefaultMethod);
    // Passing false clears only this member's flag and sets no other member as default.
    ApplyDefaultMember(Class, DefaultMemberKind::Property, name->DefaultProperty, false);
    EXPECT_FALSE(name->DefaultProperty);
}

TEST_F(DefaultMemberTest, AnUnchangedSettingTouchesNoOtherMember) {
    JOVClass& Class = editor.Class();
    const auto load = Class.MOXMethods()->Item("Load");
    // Load is already the default, so setting it again leaves the default property ID untouched.
    ApplyDefaultMember(Class, DefaultMemberKind::Method, load->DefaultMethod, true);
    EXPECT_TRUE(Class.MOXProperties()->Item("ID")->DefaultProperty);
}

} // namespace

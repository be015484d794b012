/*
 * Turns message boxes and saved classes into plain text for the class editor's fixture
 * comparisons. BoxText puts the title, buttons, icon and default button on a header line and then
 * indents each line of the message. ClassSection saves a project holding only the given class into
 * the folder and cuts the Classes block out of the written file.
 */
#include "EditorFixtureText.h"

#include "Fixtures.h"
#include "JOVClasses.h"
#include "MOXFileManagement.h"
#include "MOXProject.h"

#include <gtest/gtest.h>

#include <map>

namespace EditorFixtureText {

std::string BoxText(const MessageBoxRequest& box) {
    // at() throws for a button or icon value that is not in these maps, so a box with an unmapped
    // value fails the test instead of printing blank text.
    static const std::map<MsgButtons, std::string> buttons{{MsgButtons::OK, "OK"},
                                                           {MsgButtons::OKCancel, "OKCancel"},
                                                           {MsgButtons::YesNoCancel, "YesNoCancel"},
                                                           {MsgButtons::YesNo, "YesNo"}};
    static const std::map<MsgIcon, std::string> icons{{MsgIcon::None, "no icon"},
                                                      {MsgIcon::Critical, "critical"},
                                                      {MsgIcon::Question, "question"},
                                                      {MsgIcon::Exclamation, "exclamation"},
                                                      {MsgIcon::Information, "information"}};
    std::string text = "box \"" + box.Title + "\" " + buttons.at(box.Buttons) + " " + icons.at(box.Icon) +
                       " default " + std::to_string(box.DefaultButton) + "\n    ";
    // Each CRLF pair becomes a newline plus four spaces, and the extra ++i skips the LF; a lone CR
    // or LF is copied as it is. For example, the text "A\r\nB" ends up as "    A\n    B\n" after
    // the header.
    for (std::size_t i = 0; i < box.Text.size(); ++i) {
        if (box.Text.compare(i, 2, "\r\n") == 0) {
            text += "\n    ";
            ++i;
        } else {
            text += box.Text[i];
        }
    }
    return text + "\n";
}

std::string ClassSection(ProgramContext& context, SettingsStore& store, const std::filesystem::path& folder,
                         const std::shared_ptr<JOVClass>& Class) {
    JOVClasses classes(context);
    classes.AddExisting(Class, Class->ClassName);
    // Pointing the project's path into the folder makes SaveProject write there, and FileBytes
    // reads back from the same path.
    context.Project->FullPath = (folder / "Project.jov").string();
    MOXFileManagement files(context, store);
    // EXPECT is used rather than ASSERT, which needs a void function; a failed save still goes on
    // to read the file.
    EXPECT_TRUE(files.SaveProject(*context.Project, classes, false, false));
    const std::string text = FileBytes(context.Project->FullPath);
    const std::size_t begin = text.find("Begin Classes\r\n");
    // The result starts at "Begin Classes" and stops just before "End Classes". If "Begin Classes"
    // is not in the file, find returns npos and substr throws.
    return text.substr(begin, text.find("End Classes\r\n", begin) - begin);
}

} // namespace EditorFixtureText

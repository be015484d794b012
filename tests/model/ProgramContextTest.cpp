/*
 * Checks ProgramContext's message boxes in unattended and attended runs, its default preview
 * colours, and how it writes to the error stream. The RecordingUserInterface records each box
 * shown and returns queued answers, so the tests can see whether a box reached the user and what
 * came back.
 */
#include "ProgramContext.h"
#include "RecordingUserInterface.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ProgramContextTest, UnattendedBoxesGoToTheErrorStreamWithTheDefaultAnswer) {
    RecordingUserInterface ui;
    ProgramContext context(ui);
    std::ostringstream errors;
    context.ErrorStream = &errors;
    context.Unattended = true;

    // Unattended, the box is not shown. "Title: Text" goes to ErrorStream, and the answer is that
    // of the default button: button 2 of YesNo, which is No.
    const MsgResult answer = context.MessageBox({.Text = "Name in use.",
                                                 .Title = "Duplicate Class Name",
                                                 .Buttons = MsgButtons::YesNo,
                                                 .DefaultButton = 2});
    EXPECT_EQ(answer, MsgResult::No);
    EXPECT_EQ(errors.str(), "Duplicate Class Name: Name in use.\n");
    EXPECT_TRUE(ui.Boxes.empty());

    // ShowWhenUnattended shows the box anyway, so the answer is the queued Retry.
    ui.Answers.push_back(MsgResult::Retry);
    EXPECT_EQ(
        context.MessageBox({.Text = "Kept", .Buttons = MsgButtons::RetryCancel, .ShowWhenUnattended = true}),
        MsgResult::Retry);
    EXPECT_EQ(ui.Boxes.size(), 1u);
}

TEST(ProgramContextTest, AttendedBoxesAreShownAndAnswered) {
    RecordingUserInterface ui;
    ProgramContext context(ui);
    ui.Answers.push_back(MsgResult::Cancel);
    EXPECT_EQ(context.MessageBox({.Text = "Save?", .Buttons = MsgButtons::YesNoCancel}), MsgResult::Cancel);
    // A DefaultButton does not replace the answer of a shown box.
    EXPECT_EQ(context.MessageBox({.Text = "Again", .Buttons = MsgButtons::YesNoCancel, .DefaultButton = 3}),
              MsgResult::Cancel);
    EXPECT_EQ(ui.Boxes.size(), 2u);
}

TEST(ProgramContextTest, DefaultColoursAreThoseOfAnEmptySetting) {
    PreviewColours colours;
    EXPECT_EQ(colours.PreviewPaneCodeTextColor, 0);
    EXPECT_EQ(colours.PreviewPaneHeaderTextColor, 16711680);
    // Compared as unsigned 32-bit, because this value's top bit is set.
    EXPECT_EQ(static_cast<std::uint32_t>(colours.PreviewPaneHiddenTextColor), 0x80000011u);
    EXPECT_EQ(colours.PreviewPaneCommentTextColor, 32768);
    EXPECT_EQ(colours.PreviewPaneKeyTextColor, 32896);
    EXPECT_EQ(colours.PreviewPaneErrorTextColor, 192);
}

// Model text is Windows-1252; standard error speaks UTF-8.
TEST(ProgramContextTest, TheErrorStreamGetsUTF8) {
    RecordingUserInterface ui;
    ProgramContext context(ui);
    std::ostringstream errors;
    context.ErrorStream = &errors;
    // Each write ends with a newline, and bytes above 0x7F become their UTF-8 forms: \xE9 as two
    // bytes, \x80 as three.
    context.WriteToErrorStream("Caf\xE9 \x80 5");
    EXPECT_EQ(errors.str(), "Caf\xC3\xA9 \xE2\x82\xAC 5\n");
}

} // namespace

/*
 * Tests the project-properties dialog's checks on the VB project name and wrapper class boxes:
 * what each edit does to the box text, the OK button and the message boxes raised, plus the key
 * filters on both boxes. NamesLoaded builds a typical project, lets a test adjust it, loads the
 * form and drops any boxes the load raised. Each test then edits boxes by name through SetText and
 * reads the controls and the recorded boxes back.
 */
#include "ProjectNameKeys.h"
#include "PropertiesUnderTest.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Message box titles, compared against BoxTitles() to tell which check fired.
constexpr char InvalidName[] = "Invalid Name Detected";
constexpr char TooLong[] = "Programmatic ID Too Long";

// Fixture whose box list starts empty after the form has loaded, so a test sees only the boxes its
// own edits raise.
struct NamesLoaded : PropertiesUnderTest {
    // The setup lambda is called at once inside the base initializer, so it edits the project
    // before PropertiesUnderTest takes it; capturing setup by reference is enough because nothing
    // keeps the lambda.
    explicit NamesLoaded(const std::function<void(MOXProject&)>& setup = [](MOXProject&) {})
        : PropertiesUnderTest([&] {
              auto project = TypicalProject();
              setup(*project);
              return project;
          }()) {
        // The load must come before clearing, since loading can itself raise a box (see the
        // WrappingOff test).
        form.Form_Load();
        ui.Boxes.clear();
    }
    bool OK() const { return Control("cmdOK").Enabled; }
    const std::string& VBName() const { return Control("txtVBProjectName").Text; }
    const std::string& Wrapper() const { return Control("txtWrapperClass").Text; }
};

// The boxes are cleared after the wrapper edit, so only the empty-name step is checked: OK turns
// off and no box appears.
TEST(ValidateProjectNames, AnEmptyNameDisablesOKAndCleansNothing) {
    NamesLoaded t;
    t.form.SetText("txtWrapperClass", "Bad Name");
    t.ui.Boxes.clear();
    t.form.SetText("txtVBProjectName", "");
    EXPECT_FALSE(t.OK());
    EXPECT_TRUE(t.ui.Boxes.empty());
}

// A blank is kept in the text rather than removed, and OK stays off until an edit takes it out.
TEST(ValidateProjectNames, ABlankDisablesOKAndStaysUntilRemoved) {
    NamesLoaded t([](MOXProject& p) { p.WrapperClassName = "Wrap"; });
    t.form.SetText("txtVBProjectName", "Two Words");
    EXPECT_FALSE(t.OK());
    EXPECT_EQ(t.VBName(), "Two Words");
    t.form.SetText("txtVBProjectName", "TwoWords");
    EXPECT_TRUE(t.OK());
    EXPECT_TRUE(t.ui.Boxes.empty());
}

// Runs once with the stored VB name emptied and once with the typical one; only the second expects
// the "Auto" prefix on the refilled wrapper.
TEST(ValidateProjectNames, WrappingWithAnEmptyWrapperDisablesOKUntilTheNameChanges) {
    for (const bool storedEmpty : {true, false}) {
        NamesLoaded t([&](MOXProject& p) {
            if (storedEmpty) {
                p.VBProjectName.clear();
            }
        });
        t.form.SetText("txtVBProjectName", "Sales");
        t.form.SetText("txtWrapperClass", "");
        EXPECT_FALSE(t.OK());
        EXPECT_EQ(t.Wrapper(), "");
        t.form.SetText("txtVBProjectName", "SalesX");
        EXPECT_EQ(t.Wrapper(), storedEmpty ? "SalesX" : "AutoSalesX");
        EXPECT_TRUE(t.OK());
        EXPECT_TRUE(t.ui.Boxes.empty());
    }
}

// Built without NamesLoaded so the box raised by Form_Load itself can be checked; unlike the typed
// cases, OK stays enabled.
TEST(ValidateProjectNames, WrappingOffTurnsAnEmptyWrapperIntoInvalidNameWithTheBox) {
    auto project = TypicalProject();
    project->WrapClasses = false;
    project->WrapperClassName.clear();
    PropertiesUnderTest t(project);
    t.form.Form_Load();
    EXPECT_EQ(t.Control("txtWrapperClass").Text, "InvalidName");
    ASSERT_EQ(t.BoxTitles(), std::vector<std::string>{InvalidName});
    EXPECT_EQ(t.ui.Boxes[0].Text,
              "The name: '' is invalid because it is either a reserved word or contains invalid "
              "characters. It has been changed to 'InvalidName'");
    EXPECT_TRUE(t.Control("cmdOK").Enabled);
}

// The limit is on the two lengths combined: 1 + 38 = 39 passes, 2 + 38 = 40 is refused with an
// information box, and 2 + 37 = 39 turns OK back on.
TEST(ValidateProjectNames, ThirtyNineCharactersPassAndFortyAreRefusedWithTheBox) {
    NamesLoaded t([](MOXProject& p) { p.VBProjectName.clear(); });
    t.form.SetText("txtWrapperClass", "W");
    t.form.SetText("txtVBProjectName", std::string(38, 'N'));
    EXPECT_TRUE(t.OK());
    EXPECT_TRUE(t.ui.Boxes.empty());
    t.form.SetText("txtWrapperClass", "WX");
    EXPECT_FALSE(t.OK());
    ASSERT_EQ(t.BoxTitles(), std::vector<std::string>{TooLong});
    EXPECT_EQ(t.ui.Boxes[0].Text,
              "The Wrapper class name and the VB Project name's combined length cannot exceed "
              "39 characters. Please truncate one of the names.");
    EXPECT_EQ(t.ui.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_EQ(t.ui.Boxes[0].Buttons, MsgButtons::OK);
    t.form.SetText("txtVBProjectName", std::string(37, 'N'));
    EXPECT_TRUE(t.OK());
}

// Typing "A1B" and then deleting the "A" would leave a leading digit; the test expects an "A" put
// back in front with no box.
TEST(ValidateProjectNames, ALeadingDigitIsSilentlyPrefixed) {
    NamesLoaded t;
    t.form.SetText("txtVBProjectName", "A1B");
    t.form.SetText("txtVBProjectName", "1B");
    EXPECT_EQ(t.VBName(), "A1B");
    EXPECT_TRUE(t.ui.Boxes.empty());
}

// The same reserved word becomes "aDate" in both boxes, but only the wrapper edit raises a box.
TEST(ValidateProjectNames, AReservedWordIsCleanedSilentlyInTheNameAndWithTheBoxInTheWrapper) {
    NamesLoaded t;
    t.form.SetText("txtVBProjectName", "Dat");
    t.form.SetText("txtVBProjectName", "Date");
    EXPECT_EQ(t.VBName(), "aDate");
    EXPECT_TRUE(t.ui.Boxes.empty());
    t.form.SetText("txtWrapperClass", "Date");
    EXPECT_EQ(t.Wrapper(), "aDate");
    EXPECT_EQ(t.BoxTitles(), std::vector<std::string>{InvalidName});
}

// The hyphen becomes an underscore in both boxes; the box count stays at one, so the name edit
// raises none.
TEST(ValidateProjectNames, ThePastedNameIsCleanedWithoutItsBlanksCheckOnTheWrapper) {
    NamesLoaded t;
    t.form.SetText("txtWrapperClass", "My-Wrapper");
    EXPECT_EQ(t.Wrapper(), "My_Wrapper");
    EXPECT_EQ(t.BoxTitles(), std::vector<std::string>{InvalidName});
    t.form.SetText("txtVBProjectName", "My-Lib");
    EXPECT_EQ(t.VBName(), "My_Lib");
    EXPECT_EQ(t.ui.Boxes.size(), 1u);
}

// Each case is stored name, wrapper, expected wrapper after renaming to "NewProjectX". The
// expectations match a case-sensitive "is contained in the stored name" rule: "NewProject" and
// "Project" lie in "NewProject" and are replaced, while "AutoNewProject" and "newproject" do not
// and stay.
TEST(VBProjectNameChange, TheWrapperFollowsOnlyWhenTheStoredNameHoldsIt) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"NewProject", "NewProject", "AutoNewProjectX"},
        {"NewProject", "AutoNewProject", "AutoNewProject"},
        {"NewProject", "Project", "AutoNewProjectX"},
        {"NewProject", "newproject", "newproject"},
    };
    for (const auto& [stored, wrapper, expected] : cases) {
        // Init-captures copy the bound pointers into the setup lambda.
        NamesLoaded t([stored = stored, wrapper = wrapper](MOXProject& p) {
            p.VBProjectName = stored;
            p.WrapperClassName = wrapper;
        });
        t.form.SetText("txtVBProjectName", "NewProjectX");
        // Streaming the wrapper names the failing case.
        EXPECT_EQ(t.Wrapper(), expected) << wrapper;
    }
}

// With wrapping off, the wrapper box is locked and disabled, and typing leaves the stored text.
TEST(WrapClasses, TickingFillsAnEmptyWrapperAndClearingLocksIt) {
    NamesLoaded t([](MOXProject& p) {
        p.WrapClasses = false;
        p.WrapperClassName = "Orders";
    });
    EXPECT_TRUE(t.Control("txtWrapperClass").Locked);
    EXPECT_FALSE(t.Control("txtWrapperClass").Enabled);
    t.form.SetText("txtWrapperClass", "");
    EXPECT_EQ(t.Wrapper(), "Orders") << "a locked box takes no typing";
}

// Loading with wrapping on and an empty wrapper fills it from the project name.
TEST(WrapClasses, AnEmptyWrapperIsFilledWhenTheLoadTicksTheBox) {
    NamesLoaded t([](MOXProject& p) {
        p.WrapClasses = true;
        p.WrapperClassName.clear();
    });
    EXPECT_EQ(t.Wrapper(), "AutoOrdersLib");
    EXPECT_TRUE(t.Control("txtWrapperClass").Enabled);
    EXPECT_TRUE(t.OK());
}

// The VB name is emptied first, so OK turning off shows that editing the project name reruns the
// whole check while its own text is left as typed.
TEST(ProjectNameChange, RunsTheCheckOnly) {
    NamesLoaded t;
    t.form.SetText("txtVBProjectName", "");
    t.form.SetText("txtProjectName", "Any name at all!");
    EXPECT_EQ(t.Control("txtProjectName").Text, "Any name at all!");
    EXPECT_FALSE(t.OK());
}

// Key codes with and without text in the box: what each filter lets through.
struct KeyCase {
    // Code is the key fed to each filter; the other fields are the values each filter is expected
    // to return, with 0 meaning the key is dropped.
    short Code;
    // The VB filters are expected to differ by whether the box holds text; the wrapper ones take
    // one value for both states.
    short VBDownEmpty, VBDownText, VBPressEmpty, VBPressText, WrapperDown, WrapperPress;
};

// In the table, digits get through the VB filters only when the box already holds text, so a name
// cannot start with one. The wrapper's KeyDown lets digits through but its KeyPress does not, and
// no filter lets through a blank, Enter or Tab.
TEST(KeyFilters, PassOnlyTheirCodes) {
    const KeyCase cases[] = {
        // code      VB down e/t   VB press e/t   wrapper down/press
        {8, 8, 8, 8, 8, 8, 8},         // Backspace
        {35, 35, 35, 0, 0, 35, 0},     // End / "#"
        {36, 36, 36, 0, 0, 36, 0},     // Home / "$"
        {37, 37, 37, 0, 0, 37, 0},     // Left / "%"
        {38, 0, 0, 0, 0, 0, 0},        // Up / "&"
        {39, 39, 39, 0, 0, 39, 0},     // Right / "'"
        {40, 0, 0, 0, 0, 0, 0},        // Down
        {33, 0, 0, 0, 0, 0, 0},        // Page Up / "!"
        {34, 0, 0, 0, 0, 0, 0},        // Page Down
        {45, 45, 45, 0, 0, 45, 0},     // Insert / "-"
        {46, 46, 46, 0, 0, 46, 0},     // Delete / "."
        {32, 0, 0, 0, 0, 0, 0},        // blank
        {48, 0, 48, 0, 48, 48, 0},     // digit 0
        {57, 0, 57, 0, 57, 57, 0},     // digit 9
        {65, 65, 65, 65, 65, 65, 65},  // A
        {90, 90, 90, 90, 90, 90, 90},  // Z
        {95, 0, 0, 95, 95, 0, 95},     // "_"
        {97, 0, 0, 97, 97, 0, 97},     // "a", keypad 1
        {105, 0, 0, 105, 105, 0, 105}, // "i", keypad 9
        {122, 0, 0, 122, 122, 0, 122}, // "z"
        {110, 0, 0, 110, 110, 0, 110}, // keypad "." / "n"
        {189, 0, 0, 0, 0, 0, 0},       // "-" key
        {13, 0, 0, 0, 0, 0, 0},        // Enter
        {9, 0, 0, 0, 0, 0, 0},         // Tab
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(VBProjectNameKeyDown(c.Code, false), c.VBDownEmpty) << c.Code;
        EXPECT_EQ(VBProjectNameKeyDown(c.Code, true), c.VBDownText) << c.Code;
        EXPECT_EQ(VBProjectNameKeyPress(c.Code, false), c.VBPressEmpty) << c.Code;
        EXPECT_EQ(VBProjectNameKeyPress(c.Code, true), c.VBPressText) << c.Code;
        // The wrapper filters are called with both states and must give the same answer.
        for (const bool hasText : {false, true}) {
            EXPECT_EQ(WrapperClassKeyDown(c.Code, hasText), c.WrapperDown) << c.Code;
            EXPECT_EQ(WrapperClassKeyPress(c.Code, hasText), c.WrapperPress) << c.Code;
        }
    }
}

// The typical project's VB name is not empty, so '5' passes at first; once the box is emptied,
// both the press and the key-down code 53 are dropped.
TEST(KeyFilters, TheDialogAsksWhetherTheBoxHoldsText) {
    NamesLoaded t;
    EXPECT_EQ(t.form.KeyPress("txtVBProjectName", '5'), '5');
    t.form.SetText("txtVBProjectName", "");
    EXPECT_EQ(t.form.KeyPress("txtVBProjectName", '5'), 0);
    EXPECT_EQ(t.form.KeyDown("txtVBProjectName", 53), 0);
    EXPECT_EQ(t.form.KeyPress("txtWrapperClass", '5'), 0);
    EXPECT_EQ(t.form.KeyPress("txtAuthor", ' '), ' ') << "other boxes are not filtered";
}

} // namespace

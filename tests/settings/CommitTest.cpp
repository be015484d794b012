/*
 * Checks what the project properties form does when OK is clicked. It covers which names and log
 * settings are refused, which message boxes appear, what is written to the settings store and the
 * project, and how the class Component Services need is added or removed. Each test builds a
 * PropertiesUnderTest, loads the form, changes controls and clicks OK, then reads the recorded
 * boxes, stored writes, main-window calls and project fields. A refused commit leaves the form
 * shown with nothing written; a passing one hides the form.
 */
#include "JOVClass.h"
#include "LoggingTableScript.h"
#include "MOXMethods.h"
#include "MOXProperties.h"
#include "PropertiesUnderTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// Adds the class to the context's class list and its name to the project's name register, along
// with the collection name when there is one, so the form's name checks see both.
std::shared_ptr<JOVClass> AddClass(PropertiesUnderTest& t, const std::string& name,
                                   const std::string& collection = {}) {
    auto item = std::make_shared<JOVClass>(t.context);
    item->ClassName = name;
    item->CreateCollection = !collection.empty();
    item->CollectionName = collection;
    t.context.Classes->AddExisting(item, name, true);
    t.Project().ClassCollectionNames()->Add(name, name);
    if (!collection.empty()) {
        t.Project().ClassCollectionNames()->Add(collection, collection);
    }
    return item;
}

// A project with Component Services and logging on, loaded.
struct Logging : PropertiesUnderTest {
    explicit Logging(const std::string& connection, const std::string& table)
        : PropertiesUnderTest(Project(connection, table)) {
        // Loading happens before the test starts, and the boxes raised while loading are dropped,
        // so each test counts only the boxes from its own clicks.
        form.Form_Load();
        ui.Boxes.clear();
    }
    // This static function hides the base's Project accessor; the using declaration below brings
    // the accessor back, so t.Project() still returns the project under test.
    static std::shared_ptr<MOXProject> Project(const std::string& connection, const std::string& table) {
        auto project = TypicalProject();
        project->MTSEnabled = true;
        project->LogTransactions = true;
        project->LogDatabaseConnection = connection;
        project->LogTableName = table;
        project->TrackPropertyChanges = true;
        return project;
    }
    using PropertiesUnderTest::Project;
};

// The four signs of a refused commit: no stored writes, the form still shown, the project not
// modified and no call to the main window.
void ExpectNothingWritten(const PropertiesUnderTest& t) {
    EXPECT_TRUE(t.store.Writes.empty());
    EXPECT_TRUE(t.form.Shown);
    EXPECT_FALSE(t.Project().Modified());
    EXPECT_TRUE(t.mainWindow.empty());
}

TEST(Commit, AComponentNameThatIsAClassNameInAnotherCaseIsRefused) {
    PropertiesUnderTest t;
    AddClass(t, "Customer");
    t.form.Form_Load();
    t.form.Shown = true;
    // The check ignores case, so "CUSTOMER" clashes with the class "Customer". The project name
    // typed alongside it is not taken either.
    t.form.SetText("txtVBProjectName", "CUSTOMER");
    t.form.SetText("txtProjectName", "Renamed");
    t.form.cmdOK_Click();
    ASSERT_EQ(t.ui.Boxes.size(), 1u);
    EXPECT_EQ(t.ui.Boxes[0].Text,
              "The VB Project Name already exists as a class name. Please change the name.");
    EXPECT_EQ(t.ui.Boxes[0].Title, "");
    EXPECT_EQ(t.ui.Boxes[0].Icon, MsgIcon::None);
    ExpectNothingWritten(t);
    // The project keeps the name it had before the refused commit.
    EXPECT_EQ(t.Project().ProjectName(), "Orders");
}

TEST(Commit, NamesTooLongForAProgrammaticIdAreListedInOneBox) {
    PropertiesUnderTest t;
    AddClass(t, "Nine56789");           // 30 + 9 = 39 passes
    // A ten-letter name makes 40 with the 30-letter project name, one over the limit. The
    // ten-letter collection name of "Short" does the same.
    AddClass(t, "Ten4567890");          // 40
    AddClass(t, "Short", "Collection"); // collection 40
    // Both names here are too long; they are listed class first, then collection, in the order the
    // classes were added.
    AddClass(t, "Eleven78901", "Twelve789012");
    t.form.Form_Load();
    t.form.Shown = true;
    // 30 characters, which leaves nine for a class or collection name.
    const std::string name(30, 'P');
    t.form.SetText("txtWrapperClass", "W");
    t.form.SetText("txtVBProjectName", name);
    // Boxes raised while typing are cleared, so only the commit's box is counted.
    t.ui.Boxes.clear();
    t.form.cmdOK_Click();
    ASSERT_EQ(t.ui.Boxes.size(), 1u);
    EXPECT_EQ(
        t.ui.Boxes[0].Text,
        "Warning: The combined length of the project name (" + name +
            ") and the following classes/collections exceeds 39 characters.\r\nTen4567890\r\nCollection\r\n"
            "Eleven78901\r\nTwelve789012\r\n\r\nThe maximum length of the combined names cannot exceed 39 "
            "characters because of Programmatic ID Contstraints. Your COM Object will not compile "
            "successfully. Please make the VB Project Name shorter.");
    EXPECT_EQ(t.ui.Boxes[0].Title, "Programmatic ID Too Long");
    EXPECT_EQ(t.ui.Boxes[0].Icon, MsgIcon::Exclamation);
    ExpectNothingWritten(t);
}

TEST(Commit, ABlankLogConnectionOpensTheConnectionDialogAndWritesNothing) {
    Logging t("   ", "Audit");
    t.form.Shown = true;
    // Starts on the first tab so the test can see the form switch to tab 3, where the connection
    // field is.
    t.form.tabMain_Click(0);
    t.form.cmdOK_Click();
    ASSERT_EQ(t.ui.Boxes.size(), 1u);
    EXPECT_EQ(t.ui.Boxes[0].Text,
              "You must define a database connection to connect to for logging transactions.");
    EXPECT_EQ(t.ui.Boxes[0].Title, "Missing Required Information");
    EXPECT_EQ(t.ui.Boxes[0].Icon, MsgIcon::Information);
    // The label's colour changes from 0 to 255 to mark the missing field.
    EXPECT_EQ(t.Control("lblDBConnection").ForeColor, 255u);
    EXPECT_EQ(t.form.CurrentTab, 3);
    EXPECT_EQ(t.form.Focus, "txtDBConnection");
    // The blank connection also opens the logon dialog exactly once, in mode 0.
    ASSERT_EQ(t.logons.size(), 1u);
    EXPECT_EQ(t.logons[0].FormMode, 0);
    ExpectNothingWritten(t);
    // A connection chosen, the next OK passes and the label turns black.
    t.logonChoice = "DSN=Log";
    // The edit button takes logonChoice as the new log connection, so the next OK passes.
    t.form.cmdEditDBConnection_Click();
    t.form.cmdOK_Click();
    EXPECT_EQ(t.Control("lblDBConnection").ForeColor, 0u);
    EXPECT_FALSE(t.form.Shown);
    EXPECT_EQ(t.Project().LogDatabaseConnection, "DSN=Log");
}

TEST(Commit, AnEmptyLogTableNameIsRefused) {
    Logging t("DSN=Log", "");
    t.form.Shown = true;
    t.form.cmdOK_Click();
    ASSERT_EQ(t.ui.Boxes.size(), 1u);
    EXPECT_EQ(t.ui.Boxes[0].Text,
              "You must define a database table to hold the logged data for transactions.");
    EXPECT_EQ(t.Control("lblTableName").ForeColor, 255u);
    // Only the table label is marked; the connection label stays at 0 because the connection
    // passed.
    EXPECT_EQ(t.Control("lblDBConnection").ForeColor, 0u);
    EXPECT_EQ(t.form.Focus, "txtTableName");
    ExpectNothingWritten(t);
}

struct TableCase {
    const char* Typed;
    const char* Cleaned;
};

class LogTableNameTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(LogTableNameTest, ANameToCleanIsAskedAboutAndOkTakesTheCleanedName) {
    // Each case runs twice with a fresh fixture: first cancelling the offer, then accepting it.
    for (const MsgResult answer : {MsgResult::Cancel, MsgResult::OK}) {
        Logging t("DSN=Log", GetParam().Typed);
        t.form.Shown = true;
        t.ui.Answers.push_back(answer);
        t.form.cmdOK_Click();
        ASSERT_EQ(t.ui.Boxes.size(), 1u);
        const MessageBoxRequest& box = t.ui.Boxes[0];
        EXPECT_EQ(box.Text, std::string("The Transaction Logging Table name '") + GetParam().Typed +
                                "' is invalid. Click Ok to change the Transaction Logging Table name to '" +
                                GetParam().Cleaned + "' or click Cancel to modify the name yourself.");
        EXPECT_EQ(box.Title, "Invalid Table Name Detected");
        EXPECT_EQ(box.Buttons, MsgButtons::OKCancel);
        EXPECT_EQ(box.Icon, MsgIcon::Question);
        // OK is the box's default answer.
        EXPECT_EQ(DefaultAnswer(box), MsgResult::OK);
        if (answer == MsgResult::Cancel) {
            // Cancel keeps the typed name, marks the label and moves to the table field on tab 3,
            // writing nothing.
            EXPECT_EQ(t.Control("txtTableName").Text, GetParam().Typed);
            EXPECT_EQ(t.Control("lblTableName").ForeColor, 255u);
            EXPECT_EQ(t.form.CurrentTab, 3);
            EXPECT_EQ(t.form.Focus, "txtTableName");
            ExpectNothingWritten(t);
        } else {
            EXPECT_EQ(t.Control("txtTableName").Text, GetParam().Cleaned);
            EXPECT_EQ(t.Project().LogTableName, GetParam().Cleaned);
            EXPECT_EQ(t.Control("lblTableName").ForeColor, 0u);
            EXPECT_FALSE(t.form.Shown);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LogTableNameTest,
                         ::testing::Values(TableCase{"Order Log", "Order_Log"}, TableCase{"Date", "aDate"},
                                           TableCase{"1Log", "A1Log"}));

// A name the executor cannot log into is refused with the words of the
// log-table dialog; nothing is asked or stored.
TEST(Commit, ALogTableNameThatSqlReservesIsRefused) {
    // Reserved names are refused outright with one information box, without the offer to clean
    // them given to the names above.
    for (const char* name : {"Order", "Group", "User"}) {
        Logging t("DSN=Log", name);
        t.form.Shown = true;
        t.form.cmdOK_Click();
        ASSERT_EQ(t.ui.Boxes.size(), 1u) << name;
        EXPECT_EQ(t.ui.Boxes[0].Text, LoggingTableScript::ReservedTableNameText(name));
        EXPECT_EQ(t.ui.Boxes[0].Title, "Invalid Table Name Detected");
        EXPECT_EQ(t.ui.Boxes[0].Icon, MsgIcon::Information);
        EXPECT_EQ(t.Control("lblTableName").ForeColor, 255u);
        EXPECT_EQ(t.form.Focus, "txtTableName");
        ExpectNothingWritten(t);
    }
}

// Without Component Services the log checks are skipped, so logging with an empty table name
// commits without any box.
TEST(Commit, EmptyLogSettingsAreStoredAsTheyAreWithComponentServicesOff) {
    PropertiesUnderTest t;
    t.Project().LogTransactions = true;
    t.Project().LogTableName = "";
    t.form.Form_Load();
    t.form.cmdOK_Click();
    EXPECT_TRUE(t.ui.Boxes.empty());
    EXPECT_TRUE(t.Project().LogTransactions);
    EXPECT_EQ(t.Project().LogTableName, "");
    EXPECT_FALSE(t.form.Shown);
}

TEST(Commit, OkWritesTheDefaultsInOrderAndMarksTheProjectModified) {
    PropertiesUnderTest t;
    t.form.Form_Load();
    t.form.Shown = true;
    t.form.cmdOK_Click();
    EXPECT_FALSE(t.form.Shown);
    EXPECT_FALSE(t.form.Cancelled);
    // Even an unchanged form writes these nine settings, in exactly this order.
    EXPECT_TRUE(t.Project().Modified()) << "modified also without a change";
    EXPECT_THAT(t.store.Writes, ElementsAre("TrackPropertyChanges", "MTSEnabled", "Author", "UseTransactions",
                                            "WriteErrorsToApplicationLog", "MakeWebCompatible",
                                            "DoNotExposeChildrenMethods", "AutoSave", "WrapperClassName"));
    EXPECT_EQ(t.Stored("MTSEnabled"), "False");
    EXPECT_EQ(t.Stored("Author"), "Ann Smith");
    EXPECT_EQ(t.Stored("AutoSave"), "True");
    EXPECT_EQ(t.Stored("WrapperClassName"), "Orders");
    // Main-window calls come in this order: the tag from the project description, the autosave
    // state, then a refresh.
    EXPECT_THAT(t.mainWindow, ElementsAre("Tag Order entry", "Autosave on", "Refresh"));
    EXPECT_TRUE(t.Project().IncludeGlobalsBas);
    EXPECT_EQ(t.Project().AutosaveProjectInterval, 10);
}

TEST(Commit, OkCopiesTheControlsIntoTheProject) {
    PropertiesUnderTest t;
    t.form.Form_Load();
    t.form.SetText("txtProjectName", "Sales");
    t.form.SetText("txtProjectDescription", "Sales desk");
    t.form.SetText("txtAuthor", "Bo");
    t.form.SetValue("chkAutoSave", 0);
    t.form.SetText("txtAutoSave", "45");
    t.form.SetValue("chkWeb", 1);
    t.form.SetText("txtClass", "c");
    t.form.SetText("txtForms", "f");
    t.form.SetValue("chkForms", 0);
    // The text of the first prefix entry becomes PrefixBoolean.
    t.form.lstPrefixes[0].Prefix = "b";
    t.form.cmdOK_Click();
    const MOXProject& p = t.Project();
    EXPECT_EQ(p.ProjectName(), "Sales");
    EXPECT_EQ(p.ProjectDescription, "Sales desk");
    EXPECT_EQ(p.Author, "Bo");
    EXPECT_FALSE(p.AutosaveProject);
    EXPECT_EQ(p.AutosaveProjectInterval, 5) << "outside 1 to 30 stores 5";
    EXPECT_TRUE(p.MakeWebCompatible);
    EXPECT_EQ(p.ClassPrefix, "c");
    EXPECT_EQ(p.FormPrefix, "f");
    EXPECT_FALSE(p.FormsEnabled);
    EXPECT_EQ(p.PrefixBoolean, "b");
    EXPECT_EQ(t.Stored("MakeWebCompatible"), "True");
    EXPECT_EQ(t.Stored("AutoSave"), "False");
    EXPECT_THAT(t.mainWindow, ElementsAre("Tag Sales desk", "Autosave off", "Refresh"));
}

TEST(Commit, ComponentServicesClearTransactionsAndStoreFalse) {
    PropertiesUnderTest t;
    t.Project().UseTransactions = true;
    t.form.Form_Load();
    // Turning Component Services on clears UseTransactions even when it was set, and "False" is
    // stored for it.
    t.form.SetValue("chkMTS", 1);
    t.form.cmdOK_Click();
    EXPECT_FALSE(t.Project().UseTransactions);
    EXPECT_EQ(t.Stored("UseTransactions"), "False");
    EXPECT_EQ(t.Stored("MTSEnabled"), "True");
    EXPECT_TRUE(t.Project().MTSEnabled);
}

struct LevelCase {
    bool ComponentServices;
    bool WriteToLog;
    const char* Option;
    int Level;
};

class LoggingLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LoggingLevelTest, TheLevelFollowsTheOptionOnlyWithBothSwitchesOn) {
    PropertiesUnderTest t;
    // Starting from level 2 shows that a result of 0 is a reset, not the kept value.
    t.Project().LoggingLevel = 2;
    t.form.Form_Load();
    t.form.SetValue("chkMTS", GetParam().ComponentServices ? 1 : 0);
    t.form.SetValue("chkWriteToLog", GetParam().WriteToLog ? 1 : 0);
    t.form.OptionClick(GetParam().Option);
    t.form.cmdOK_Click();
    EXPECT_EQ(t.Project().LoggingLevel, GetParam().Level);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoggingLevelTest,
                         ::testing::Values(LevelCase{true, true, "optServer", 1},
                                           LevelCase{true, true, "optClient", 2},
                                           LevelCase{true, true, "optBoth", 3},
                                           LevelCase{false, true, "optServer", 0},
                                           LevelCase{true, false, "optServer", 0}));

TEST(Commit, ComponentServicesAddTheRequiredClassOnceAndRemoveIt) {
    PropertiesUnderTest t;
    int announced = 0;
    // Counting NewClassAdded announcements shows that the second pass with Component Services on
    // adds nothing.
    t.context.Classes->NewClassAdded.AddListener([&](const std::string&) { ++announced; });
    for (int pass = 0; pass < 2; ++pass) {
        t.form.Form_Load();
        t.form.SetValue("chkMTS", 1);
        t.form.cmdOK_Click();
    }
    EXPECT_EQ(announced, 1);
    ASSERT_EQ(t.context.Classes->Count(), 1);
    const auto assist = t.context.Classes->Item("xmlAssist");
    ASSERT_NE(assist, nullptr);
    EXPECT_EQ(assist->ClassName, "xmlAssist");
    EXPECT_TRUE(assist->IsMTSRequiredClass);
    EXPECT_FALSE(assist->CreateCollection);
    const auto document = assist->MOXProperties()->Item("Document");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->DataType, "DOMDocument");
    EXPECT_TRUE(document->PlusProperty);
    EXPECT_TRUE(document->PropertyGet);
    EXPECT_TRUE(document->PropertyLetSet);
    ASSERT_EQ(assist->MOXMethods()->Count(), 2);
    EXPECT_EQ(assist->MOXMethods()->Item(1)->MethodName, "AddElement");
    EXPECT_EQ(assist->MOXMethods()->Item(2)->MethodName, "AddAttribute");
    EXPECT_TRUE(assist->MOXMethods()->Item(2)->PlusMethod);
    // The lowercase lookup still finds the added name in the register.
    EXPECT_TRUE(t.Project().ClassCollectionNames()->ClassNameExists("xmlassist"));
    // Turning Component Services off removes the class from both the class list and the name
    // register.
    t.form.Form_Load();
    t.form.SetValue("chkMTS", 0);
    t.form.cmdOK_Click();
    EXPECT_EQ(t.context.Classes->Count(), 0);
    EXPECT_FALSE(t.Project().ClassCollectionNames()->ClassNameExists("xmlAssist"));
}

TEST(Commit, AUsersOwnClassOfTheNameStaysAndNoneIsAdded) {
    PropertiesUnderTest t;
    // A user class with the same name in another case stops the required class from being added.
    // It is not removed when Component Services go off again.
    AddClass(t, "XMLASSIST");
    for (const int componentServices : {1, 0}) {
        t.form.Form_Load();
        t.form.SetValue("chkMTS", componentServices);
        t.form.cmdOK_Click();
        ASSERT_EQ(t.context.Classes->Count(), 1);
        EXPECT_EQ(t.context.Classes->Item(1)->ClassName, "XMLASSIST");
        EXPECT_TRUE(t.Project().ClassCollectionNames()->ClassNameExists("XMLASSIST"));
    }
}

} // namespace

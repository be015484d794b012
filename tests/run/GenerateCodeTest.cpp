/*
 * Tests the code generation run driven through RunFixture. Generate writes a project's support
 * files and one module per class and collection into folder, and raises Progress, StatusChanged,
 * and OperationComplete or OperationAborted events, which the fixture records in order. Existing
 * files follow the FileHandlingMode: leave them, back them up to .BAK and overwrite, ask the
 * resolver for each file, or overwrite. Errors from writers or event handlers end the run with an
 * error report, shown as a message box in ui or written to the errors stream when unattended.
 * Name, scope and reserved-word checks stop a run before any file is written. File-error numbering
 * and backup-failure reporting are tested directly.
 */
#include "GeneratedFiles.h"
#include "GenerationRun.h"
#include "RunFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

namespace {

using Strings = std::vector<std::string>;

class GenerateCodeTest : public ::testing::Test, protected RunFixture {
protected:
    // Joins a writer's lines as the run writes them, so a file can be compared with the writer's
    // own output.
    std::string Joined(const MOXOutputs& lines) { return JoinOutputLines(lines); }

    // Lists the names in the output folder in Files' key order, which the tests compare as a
    // sorted list.
    Strings Names() const {
        Strings names;
        for (const auto& [name, content] : Files()) {
            names.push_back(name);
        }
        return names;
    }
};

TEST_F(GenerateCodeTest, AProjectWithoutClassesGetsTheSixSupportFilesAndItsEventsInOrder) {
    // Nothing is touched before the first two events.
    generator.StatusChanged.AddListener([this](int, const std::string&) {
        if (events.size() == 2) {
            EXPECT_TRUE(Files().empty());
        }
    });
    Generate();
    EXPECT_EQ(events,
              (Strings{"Progress(1)", "StatusChanged(1, Creates the Project File...)", "Progress(2)",
                       "StatusChanged(1, Creates the Test Project File...)", "Progress(3)",
                       "StatusChanged(1, Creates the Test Project Group...)", "Progress(4)",
                       "StatusChanged(1, Creates the Test Form File...)", "Progress(5)",
                       "StatusChanged(1, Creates the Globals.Bas File...)", "Progress(6)",
                       "StatusChanged(1, Creates the SalesWrapper.cls File...)",
                       "StatusChanged(1, Creates Class Files...)", "Progress(100)", "OperationComplete()"}));
    const auto files = Files();
    ASSERT_EQ(files.size(), 6u);
    EXPECT_EQ(files.at("SalesData.vbp"), Joined(generator.GenerateProjectFile(*classes)));
    EXPECT_EQ(files.at("TestSalesData.vbp"), Joined(generator.GenerateTestProjectFile()));
    // The group file is fixed text that names both projects and makes the test project the one
    // that starts.
    EXPECT_EQ(files.at("TestSalesData.vbg"),
              "VBGROUP 5.0\r\nProject=SalesData.vbp\r\nStartupProject=TestSalesData.vbp\r\n\r\n");
    EXPECT_EQ(files.at("frmTest.frm"), Joined(generator.GenerateTestForm()));
    EXPECT_EQ(files.at("Globals.Bas"), Joined(generator.GenerateGlobalsBasFile()));
    EXPECT_EQ(files.at("SalesWrapper.cls"), Joined(generator.GenerateWrapperClass(*classes)));
    // The pointer is an hourglass for the whole run and goes back to the default at its end.
    EXPECT_EQ(ui.Pointers, (std::vector<MousePointer>{MousePointer::Hourglass, MousePointer::Default}));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(GenerateCodeTest, FileNamesTakeThePrefixesAndTheStatusTextsDoNot) {
    project->ModulePrefix = "bas";
    project->ClassPrefix = "cls";
    AddClass("Customer", "Customers", "", "Customers");
    Generate();
    // The module prefix goes on Globals, and the class prefix goes on every class module, the
    // wrapper included.
    EXPECT_EQ(Names(),
              (Strings{"SalesData.vbp", "TestSalesData.vbg", "TestSalesData.vbp", "basGlobals.Bas",
                       "clsCustomer.cls", "clsCustomers.cls", "clsSalesWrapper.cls", "frmTest.frm"}));
    const Strings statuses = EventsStartingWith("StatusChanged(1, Creates ");
    // After the four project and form statuses, the Globals and wrapper statuses keep the bare
    // names, while each class file status carries its prefix.
    EXPECT_EQ(
        Strings(statuses.begin() + 4, statuses.end()),
        (Strings{"StatusChanged(1, Creates the Globals.Bas File...)",
                 "StatusChanged(1, Creates the SalesWrapper.cls File...)",
                 "StatusChanged(1, Creates Class Files...)", "StatusChanged(1, Creates clsCustomer.cls...)",
                 "StatusChanged(1, Creates clsCustomers.cls...)"}));
}

TEST_F(GenerateCodeTest, ModuleFilesShareTheProgressFrom6To99) {
    AddClass("Customer", "Customers", "", "Customers");
    AddClass("Order", "Orders", "Customer", "Orders");
    Generate();
    const Strings progress = EventsStartingWith("Progress(");
    // After the six support-file values, the four module files report 6, 29, 52 and 76. These fit
    // steps of 93/4 = 23.25 from 6 (29.25, 52.5, 75.75), and the run ends at 100.
    EXPECT_EQ(Strings(progress.begin() + 6, progress.end()),
              (Strings{"Progress(6)", "Progress(29)", "Progress(52)", "Progress(76)", "Progress(100)"}));

    events.clear();
    // Without Order's collection there are three module files, which step by 31: 37 and 68.
    classes->Item("Order")->CreateCollection = false;
    Generate();
    const Strings three = EventsStartingWith("Progress(");
    EXPECT_EQ(Strings(three.begin() + 6, three.end()),
              (Strings{"Progress(6)", "Progress(37)", "Progress(68)", "Progress(100)"}));
}

TEST_F(GenerateCodeTest, AClassModuleIsItsFourPartsEachFollowedByAnEmptyLine) {
    auto customer = AddClass("Customer", "Customers");
    Generate();
    // The file equals the four writers' joined outputs placed one after another in this order.
    const std::string expected = Joined(generator.WriteClassHeader(*customer, *classes)) +
                                 Joined(generator.WriteClassDeclarations(*customer, *classes)) +
                                 Joined(generator.WriteClassProperties(*customer, *classes)) +
                                 Joined(generator.WriteClassMethods(*customer, *classes));
    EXPECT_EQ(Content("Customer.cls"), expected);
}

TEST_F(GenerateCodeTest, LeavingExistingFilesWritesOnlyTheMissingOnes) {
    PutFile("frmTest.frm", "old form");
    PutFile("Globals.Bas", "old module");
    Generate(FileHandlingMode::LeaveExisting);
    EXPECT_EQ(Content("frmTest.frm"), "old form");
    EXPECT_EQ(Content("Globals.Bas"), "old module");
    EXPECT_EQ(Names().size(), 6u);
    EXPECT_EQ(events.back(), "OperationComplete()");
    // Seven values are the six support-file steps and the final 100. No module files were written,
    // so none added progress.
    EXPECT_EQ(EventsStartingWith("Progress(").size(), 7u);
}

TEST_F(GenerateCodeTest, BackingUpReplacesAnOldBackupWithTheOldFile) {
    PutFile("Globals.Bas", "old module");
    PutFile("Globals.Bas.BAK", "older module");
    Generate(FileHandlingMode::BackupAndOverwrite);
    EXPECT_EQ(Content("Globals.Bas.BAK"), "old module");
    EXPECT_EQ(Content("Globals.Bas"), Joined(generator.GenerateGlobalsBasFile()));
    EXPECT_EQ(Names().size(), 7u);
    // One link each means the backup is a separate file, not a second name for the new
    // Globals.Bas.
    EXPECT_EQ(std::filesystem::hard_link_count(folder + "/Globals.Bas.BAK"), 1u);
    EXPECT_EQ(std::filesystem::hard_link_count(folder + "/Globals.Bas"), 1u);
}

// A killed run leaves an empty file with the old text in its backup; the
// next run keeps that backup rather than the empty file.
TEST_F(GenerateCodeTest, AnEmptyFileNeverReplacesABackupThatHoldsText) {
    PutFile("Globals.Bas", "");
    PutFile("Globals.Bas.BAK", "old module");
    PutFile("frmTest.frm", "");
    PutFile("frmTest.frm.BAK", "");
    Generate(FileHandlingMode::BackupAndOverwrite);
    EXPECT_EQ(Content("Globals.Bas.BAK"), "old module");
    EXPECT_EQ(Content("Globals.Bas"), Joined(generator.GenerateGlobalsBasFile()));
    // When both the file and its backup are empty, the backup stays empty and the form is still
    // written.
    EXPECT_EQ(Content("frmTest.frm.BAK"), "");
    EXPECT_NE(Content("frmTest.frm"), "");
}

TEST_F(GenerateCodeTest, TheBackupOfAFileWithAnotherNameIsACopyOfItsOwn) {
    PutFile("Globals.Bas", "old module");
    const std::string elsewhere = temp.Path().string() + "/elsewhere.bas";
    std::filesystem::create_hard_link(folder + "/Globals.Bas", elsewhere);
    Generate(FileHandlingMode::BackupAndOverwrite);
    EXPECT_EQ(Content("Globals.Bas.BAK"), "old module");
    EXPECT_EQ(std::filesystem::hard_link_count(folder + "/Globals.Bas.BAK"), 1u);
    // After the run no name shares storage with another: the backup is a copy, and the new
    // Globals.Bas is a new file, leaving the outside link alone.
    EXPECT_EQ(std::filesystem::hard_link_count(elsewhere), 1u);
}

TEST_F(GenerateCodeTest, AnyOtherFileHandlingOverwritesWithoutBackup) {
    PutFile("Globals.Bas", "old module");
    // 0 matches no named mode, so the file is overwritten and no .BAK is made.
    Generate(0);
    EXPECT_EQ(Content("Globals.Bas"), Joined(generator.GenerateGlobalsBasFile()));
    EXPECT_EQ(Names().size(), 6u);
}

TEST_F(GenerateCodeTest, AskingLeavesAClassModuleAndStillAsksAboutItsCollection) {
    AddClass("Customer", "Customers", "", "Customers");
    PutFile("Customer.cls", "old class");
    PutFile("Customers.cls", "old collection");
    PutFile("SalesData.vbp", "old project");
    // As the checks below show, 3 backs up and overwrites the project, 2 leaves the class, and 1
    // overwrites the collection without a backup.
    resolver.Answers = {3, 2, 1};
    Generate(FileHandlingMode::AskForEachFile);
    EXPECT_EQ(resolver.Asked, (Strings{"SalesData.vbp", "Customer.cls", "Customers.cls"}));
    EXPECT_EQ(resolver.Paths.front(), folder + "/SalesData.vbp");
    EXPECT_EQ(Content("SalesData.vbp.BAK"), "old project");
    EXPECT_EQ(Content("Customer.cls"), "old class");
    EXPECT_NE(Content("Customers.cls"), "old collection");
    EXPECT_EQ(Files().count("Customers.cls.BAK"), 0u);
    EXPECT_EQ(events.back(), "OperationComplete()");
    // The pointer is the default while the dialog is open.
    EXPECT_EQ(ui.Pointers.front(), MousePointer::Hourglass);
    // Four defaults: one for each of the three dialogs and one at the end of the run.
    EXPECT_EQ(std::count(ui.Pointers.begin(), ui.Pointers.end(), MousePointer::Default), 4);
}

TEST_F(GenerateCodeTest, CancellingAtTheTestFormEndsTheRunThere) {
    AddClass("Customer", "Customers");
    PutFile("TestSalesData.vbp", "old test project");
    PutFile("frmTest.frm", "old form");
    PutFile("Globals.Bas", "old module");
    // 2 leaves the test project and 4 at the form cancels, so the group file already written stays
    // and Globals.Bas is never reached.
    resolver.Answers = {2, 4};
    Generate(FileHandlingMode::AskForEachFile);
    EXPECT_EQ(events.back(), "OperationAborted(User Cancelled Operation)");
    // A cancelled run never reaches the final Progress(100).
    EXPECT_TRUE(EventsStartingWith("Progress(100)").empty());
    EXPECT_EQ(generator.RunWarnings, "User Cancelled Operation");
    EXPECT_EQ(Names(), (Strings{"Globals.Bas", "SalesData.vbp", "TestSalesData.vbg", "TestSalesData.vbp",
                                "frmTest.frm"}));
    EXPECT_EQ(Content("frmTest.frm"), "old form");
    EXPECT_EQ(Content("Globals.Bas"), "old module");
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(ui.Pointers.back(), MousePointer::Default);
}

TEST_F(GenerateCodeTest, AMissingOutputFolderWritesNothingAndReportsNoError) {
    // The folder is not created, and the run aborts at the first file with the system's error
    // text.
    folder = temp.Path().string() + "/missing";
    Generate();
    EXPECT_EQ(events, (Strings{"Progress(1)", "StatusChanged(1, Creates the Project File...)",
                               "OperationAborted(Unable to write to destination directory. No such file or "
                               "directory)"}));
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(ui.Boxes.empty());
    // This abort shows no box and writes nothing to the errors stream.
    EXPECT_TRUE(errors.str().empty());
}

TEST_F(GenerateCodeTest, AFailingWriterLeavesTheOldFileAndItsBackupAsTheyWere) {
    PutFile("TestSalesData.vbp", "old test project");
    PutFile("TestSalesData.vbp.BAK", "older test project");
    context.Classes = nullptr; // the test project's writer cannot read the classes
    Generate(FileHandlingMode::BackupAndOverwrite);
    // The writer fails before anything replaces the file, so neither the file nor its backup
    // moves.
    EXPECT_EQ(Content("TestSalesData.vbp"), "old test project");
    EXPECT_EQ(Content("TestSalesData.vbp.BAK"), "older test project");
    EXPECT_EQ(Names(), (Strings{"SalesData.vbp", "TestSalesData.vbp", "TestSalesData.vbp.BAK"}));
    EXPECT_EQ(events.back(), "OperationAborted()");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Critical);
    // The report starts with the class, the routine and the error number 91 raised by that writer.
    EXPECT_EQ(ui.Boxes[0].Text.rfind(
                  "Class Name: GenerateCode\r\nRoutine: GenerateCode\r\nLast Error Number: 91.", 0),
              0u);
    EXPECT_EQ(ui.Pointers.back(), MousePointer::Default);
}

TEST_F(GenerateCodeTest, AnErrorFromAnEventHandlerEndsTheRunThroughTheErrorReport) {
    generator.StatusChanged.AddListener([](int, const std::string& message) {
        if (message == "Creates the Test Form File...") {
            throw VbError(5, "Invalid procedure call or argument");
        }
    });
    Generate();
    EXPECT_EQ(events.back(), "OperationAborted()");
    // The three files written before the form are kept: the project, the test project and the
    // group.
    EXPECT_EQ(Names().size(), 3u);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Error Description: Invalid procedure call or argument"),
              std::string::npos);
}

TEST_F(GenerateCodeTest, MoreModuleFilesThanTheCountHoldsEndTheRunWithAnOverflow) {
    // 16384 classes with collections are 32768 module files, one more than
    // the run's 16-bit count holds; the count fails before any module file.
    for (int number = 0; number < 16384; ++number) {
        const std::string name = "C" + std::to_string(number);
        AddClass(name, "Table", "Parent", name + "s");
    }
    Generate();
    EXPECT_EQ(events.back(), "OperationAborted()");
    // The overflow comes before the class-file status, so only the six support files exist.
    EXPECT_TRUE(EventsStartingWith("StatusChanged(1, Creates Class Files...)").empty());
    EXPECT_EQ(Names().size(), 6u);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Last Error Number: 6."), std::string::npos) << ui.Boxes[0].Text;
}

// A name that would make a file outside the folder, or one too long for its
// file system, stops the run before its first file, naming the owner.
TEST_F(GenerateCodeTest, AFileNameTheFolderCannotTakeStopsTheRunBeforeAnyFileIsWritten) {
    // 5000 characters exceed the file name limit. 255 letters fit the compiler, but with .cls the
    // file name is 259 characters, which the check refuses.
    const std::string tooLong(5000, 'A');
    const std::string longestName(255, 'A'); // the longest the compiler takes
    struct Case {
        std::string Owner; // the start of the run's message
        std::function<void()> Change;
    };
    const std::vector<Case> cases{
        {"The project cannot be generated. The project name \"../escape\"",
         [this] { project->VBProjectName = "../escape"; }},
        {"The project cannot be generated. The project name \"back\\slash\"",
         [this] { project->VBProjectName = "back\\slash"; }},
        {"The project cannot be generated. The class prefix \"../\"",
         [this] { project->ClassPrefix = "../"; }},
        {"The project cannot be generated. The module prefix \"a/b\"",
         [this] { project->ModulePrefix = "a/b"; }},
        {"The project cannot be generated. The wrapper class name \"..\"",
         [this] { project->WrapperClassName = ".."; }},
        {"The class sub/dir cannot be generated. The class name",
         [this] { classes->Item(1)->ClassName = "sub/dir"; }},
        {"The class Customer cannot be generated. The collection name \"..\"",
         [this] { classes->Item(1)->CollectionName = ".."; }},
        {"The project cannot be generated. The file name \"" + tooLong,
         [&] { project->ClassPrefix = tooLong; }},
        {"The class " + longestName + " cannot be generated. The file name \"" + longestName + ".cls\"",
         [&] { classes->Item(1)->ClassName = longestName; }},
        {"The class Customer cannot be generated. The file name \"" + longestName + ".cls\"",
         [&] { classes->Item(1)->CollectionName = longestName; }},
    };
    for (const Case& c : cases) {
        // Each case starts from the same project and one Customer class, so only Change differs
        // between cases.
        classes->Clear();
        project->VBProjectName = "SalesData";
        project->WrapperClassName = "SalesWrapper";
        project->ClassPrefix.clear();
        project->ModulePrefix.clear();
        AddClass("Customer", "Customers", "", "Customers");
        events.clear();
        c.Change();
        Generate();
        EXPECT_EQ(events.back().rfind("OperationAborted(" + c.Owner, 0), 0u) << events.back();
        EXPECT_TRUE(ui.Boxes.empty()) << c.Owner;
        // No case writes a file or shows a box, because the check runs before the first write.
        EXPECT_TRUE(Files().empty()) << c.Owner;
    }
    // The "../escape" case wrote nothing into the folder above the output folder.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "escape.vbp"));
}

// A project file may hold any name: one the compiler reserves, in any letter
// case, or one longer than it takes, stops the run before its first file,
// naming the place.
TEST_F(GenerateCodeTest, AReservedWordOrANameTooLongStopsTheRunBeforeAnyFileIsWritten) {
    // 256 is one more than the 255 characters a name may hold.
    const std::string tooLong(256, 'M');
    struct Case {
        std::string Message; // the start of the run's message
        std::function<void(JOVClass&)> Change;
    };
    const std::vector<Case> cases{
        {"The class Customer cannot be generated. The property name \"Rem\" is a word Visual Basic reserves, "
         "so it cannot be written into the generated code.",
         [](JOVClass& c) {
             c.MOXProperties()->Add(false, true, true, "Rem", "String", false, "Rem", "String", "Public",
                                    false, "", true, true, false, 0, false, "", "", false, false, nullptr,
                                    "Rem");
         }},
        {"The class Customer cannot be generated. The method name \"End\" is a word",
         [](JOVClass& c) { c.MOXMethods()->Add("End", false, nullptr, "", "Public", false, "End"); }},
        {"The class Customer cannot be generated. The event name \"stop\" is a word",
         [](JOVClass& c) { c.MOXEvents()->Add("stop", nullptr, false, "stop"); }},
        {"The class Customer cannot be generated. The argument name of the method Audit \"wHiLe\" is a word",
         [](JOVClass& c) {
             c.MOXMethods()
                 ->Add("Audit", false, nullptr, "", "Public", false)
                 ->Arguments()
                 ->Add("", 1, true, "wHiLe", "Long", false, "", false);
         }},
        {"The class Customer cannot be generated. The collection name \"Loop\" is a word",
         [](JOVClass& c) { c.CollectionName = "Loop"; }},
        {"The class Customer cannot be generated. The event name \"Attribute\" is a word",
         [](JOVClass& c) { c.MOXEvents()->Add("Attribute", nullptr, false, "Attribute"); }},
        {"The class Customer cannot be generated. The method name \"" + tooLong +
             "\" is longer than 255 characters, so it cannot be written into the generated code.",
         [&](JOVClass& c) { c.MOXMethods()->Add(tooLong, false, nullptr, "", "Public", false); }},
    };
    for (const Case& c : cases) {
        classes->Clear();
        // Change edits the freshly added Customer class before the run.
        c.Change(*AddClass("Customer", "Customers", "", "Customers"));
        events.clear();
        Generate();
        EXPECT_EQ(events.back().rfind("OperationAborted(" + c.Message, 0), 0u) << events.back();
        EXPECT_TRUE(Files().empty()) << c.Message;
    }
    // The project name is checked against the reserved words as well.
    project->VBProjectName = "Call";
    classes->Clear();
    Generate();
    EXPECT_EQ(
        events.back().rfind("OperationAborted(The project cannot be generated. The project name \"Call\"", 0),
        0u);
}

// A property's or method's scope is Public, Private or Friend in any letter
// case, or empty for the default; any other word stops the run, naming it.
TEST_F(GenerateCodeTest, AScopeOtherThanPublicPrivateOrFriendStopsTheRun) {
    using Add = std::function<void(const std::string&)>;
    const Add addProperty = [this](const std::string& scope) {
        AddClass("Customer", "Customers", "", "Customers")
            ->MOXProperties()
            ->Add(false, true, false, "CustomerID", "Int", false, "CustomerID", "Long", scope, false, "",
                  true, true, false, 0, false, "", "", false, false, nullptr, "CustomerID");
    };
    const Add addMethod = [this](const std::string& scope) {
        AddClass("Customer", "Customers", "", "Customers")
            ->MOXMethods()
            ->Add("Audit", false, nullptr, "", scope, false, "Audit");
    };
    // Statement words and a near-miss such as "Publics" are all refused for both properties and
    // methods.
    for (const std::string scope : {"Rem", "Dim", "End", "Static", "Global", "Publics"}) {
        classes->Clear();
        addProperty(scope);
        events.clear();
        Generate();
        EXPECT_EQ(events.back(), "OperationAborted(The class Customer cannot be generated. The scope of the "
                                 "property CustomerID \"" +
                                     scope +
                                     "\" is not a scope (Public, Private or Friend), so it cannot be written "
                                     "into the generated code.)");
        EXPECT_TRUE(Files().empty()) << scope;
        classes->Clear();
        addMethod(scope);
        events.clear();
        Generate();
        EXPECT_EQ(
            events.back().rfind("OperationAborted(The class Customer cannot be generated. The scope of the "
                                "method Audit \"" +
                                    scope + "\" is not a scope",
                                0),
            0u)
            << events.back();
    }
    // Any letter case of the three scopes, and the empty scope, let the run complete for both
    // properties and methods.
    for (const std::string scope : {"Public", "private", "FRIEND", ""}) {
        for (const Add& add : {addProperty, addMethod}) {
            classes->Clear();
            add(scope);
            events.clear();
            Generate();
            EXPECT_EQ(events.back(), "OperationComplete()") << scope;
        }
    }
}

TEST_F(GenerateCodeTest, AnUnattendedRunReportsItsErrorOnTheErrorStream) {
    context.Unattended = true;
    generator.StatusChanged.AddListener([](int, const std::string& message) {
        if (message == "Creates the Test Form File...") {
            throw VbError(5, "Invalid procedure call or argument");
        }
    });
    Generate();
    EXPECT_TRUE(ui.Boxes.empty());
    // Unattended, the error report goes to the errors stream and no box is shown.
    EXPECT_NE(errors.str().find("Last Error Number: 5."), std::string::npos);
}

TEST_F(GenerateCodeTest, ABackupBlockedByAFolderIsReportedAndTheFileOverwritten) {
    PutFile("Globals.Bas", "old module");
    // A folder with the backup's name makes the backup fail before the overwrite.
    std::filesystem::create_directory(folder + "/Globals.Bas.BAK");
    Generate(FileHandlingMode::BackupAndOverwrite);
    // Two boxes appear: the error report from BackupExisting with number 75, and then the warning
    // asking the user to back the file up by hand.
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Text.rfind(
                  "Class Name: GenerateVBCode\r\nRoutine: BackupExisting\r\nLast Error Number: 75.", 0),
              0u);
    EXPECT_EQ(ui.Boxes[1].Title, "Backup Failed");
    EXPECT_EQ(ui.Boxes[1].Icon, MsgIcon::Critical);
    EXPECT_EQ(ui.Boxes[1].Text,
              "WARNING: The COM Object Generation Wizard was unable to backup your existing code "
              "files.\r\n\r\nPlease back up " +
                  folder +
                  "/Globals.Bas before clicking OK.\r\nOnce you click OK, this wizard will "
                  "attempt to overwrite the file.");
    // After that warning the file is overwritten anyway.
    EXPECT_EQ(Content("Globals.Bas"), Joined(generator.GenerateGlobalsBasFile()));
    EXPECT_EQ(events.back(), "OperationComplete()");
}

TEST_F(GenerateCodeTest, UnattendedABackupThatFailsLeavesTheFile) {
    context.Unattended = true;
    PutFile("Globals.Bas", "old module");
    std::filesystem::create_directory(folder + "/Globals.Bas.BAK");
    Generate(FileHandlingMode::BackupAndOverwrite);
    EXPECT_TRUE(ui.Boxes.empty());
    // Unattended, the file is left unchanged, and the note reaches both the completion text and
    // the errors stream.
    EXPECT_EQ(Content("Globals.Bas"), "old module");
    const std::string left =
        "The file " + folder + "/Globals.Bas could not be backed up, so it has been left as it was.";
    EXPECT_EQ(events.back(), "OperationComplete(" + left + ")");
    EXPECT_NE(errors.str().find("Backup Failed: WARNING"), std::string::npos);
    EXPECT_NE(errors.str().find(left), std::string::npos);
    // Seven entries are the six support files and the blocking folder named Globals.Bas.BAK.
    EXPECT_EQ(Names().size(), 7u);
}

TEST_F(GenerateCodeTest, NoTemporaryFileStaysBehind) {
    AddClass("Customer", "Customers", "", "Customers");
    Generate();
    Generate();
    for (const std::string& name : Names()) {
        // A leading dot is the mark the check uses for a temporary file.
        EXPECT_EQ(name.front() == '.', false) << name;
    }
    // Sixteen is twice the eight files one run produces: six support files and two modules.
    EXPECT_EQ(Names().size(), 16u);
}

TEST_F(GenerateCodeTest, TheClassModuleTextHasNoEmptyLinesBetweenItsPartsAndNoMethods) {
    auto customer = AddClass("Customer", "Customers");
    std::string expected;
    for (const auto& part : {generator.WriteClassHeader(*customer, *classes),
                             generator.WriteClassDeclarations(*customer, *classes),
                             generator.WriteClassProperties(*customer, *classes)}) {
        for (const std::string& text : Texts(part)) {
            expected += text + "\r\n";
        }
    }
    // Unlike the written file, this text ends each line with CRLF, has no empty lines between
    // parts, and has no methods part.
    EXPECT_EQ(generator.GeneratedClassModuleText(*customer), expected);
}

TEST(FileErrorsTest, PermissionErrorsAreRunTimeError70) {
    struct Case {
        int error;
        long number;
    };
    // Permission codes map to 70, missing paths to 76, a full disk to 61, and a directory or
    // read-only target to 75.
    for (const Case& c : {Case{EACCES, 70}, Case{EPERM, 70}, Case{ENOENT, 76}, Case{ENOTDIR, 76},
                          Case{ENOSPC, 61}, Case{EISDIR, 75}, Case{EROFS, 75}}) {
        EXPECT_EQ(FileErrorNumber({c.error, std::generic_category()}), c.number) << c.error;
    }
    const VbError error = FileError({EACCES, std::generic_category()});
    // The description is the system's text for the code.
    EXPECT_EQ(error.Description, "Permission denied");
}

TEST(BackupFailureTest, PermissionDeniedHasItsOwnBoxAndNoErrorReport) {
    WriterFixture f;
    std::string warnings = "Earlier.";
    const VbError denied = FileError({EACCES, std::generic_category()});
    // Attended, a denied backup shows its own exclamation box and returns true, leaving warnings
    // unchanged.
    EXPECT_TRUE(ReportBackupFailure(f.context, warnings, "/out/Globals.Bas", denied));
    ASSERT_EQ(f.ui.Boxes.size(), 1u);
    EXPECT_EQ(f.ui.Boxes[0].Title, "Permission Denied");
    EXPECT_EQ(f.ui.Boxes[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(f.ui.Boxes[0].Text,
              "You do not have sufficient permissions to create a backup here. \r\nPlease check "
              "with your system administrator or help desk for assistance.");
    EXPECT_EQ(warnings, "Earlier.");

    f.context.Unattended = true;
    // Unattended it returns false, shows no new box, adds the left-as-it-was note after a CRLF,
    // and writes the box's title and text to errors.
    EXPECT_FALSE(ReportBackupFailure(f.context, warnings, "/out/Globals.Bas", denied));
    EXPECT_EQ(f.ui.Boxes.size(), 1u);
    EXPECT_EQ(warnings,
              "Earlier.\r\nThe file /out/Globals.Bas could not be backed up, so it has been left as it was.");
    EXPECT_NE(f.errors.str().find("Permission Denied: You do not have"), std::string::npos);
}

} // namespace

namespace {

// The run's notes say when the quote of the data source could not be known
// and square brackets stood in for it: only then, and only when a name
// needed quoting.
TEST_F(GenerateCodeTest, TheNotesSayWhenSquareBracketsStoodInForAnUnknownQuote) {
    const std::string note = "The driver of the project's data source is not known on this machine, so the "
                             "generated SQL quotes names with square brackets.";
    struct Case {
        DatabaseProduct Product;
        std::string Table;
        bool Noted;
    };
    // Only an unknown product with a name that needs quoting (the blank in "Order Details") adds
    // the note. "Orders" needs no quoting, and SqlServer's quote is known.
    for (const Case& c : {Case{DatabaseProduct::Unknown, "Order Details", true},
                          Case{DatabaseProduct::Unknown, "Orders", false},
                          Case{DatabaseProduct::SqlServer, "Order Details", false}}) {
        classes->Clear();
        AddClass("Order", c.Table, "", "Orders");
        // Every data source reports this case's product.
        context.DatabaseProductOf = [&c](const std::string&) { return c.Product; };
        Generate();
        EXPECT_EQ(generator.RunWarnings.find(note) != std::string::npos, c.Noted) << c.Table;
        EXPECT_EQ(events.back().rfind("OperationComplete(", 0), 0u);
    }
}

} // namespace

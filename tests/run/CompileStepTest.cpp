/*
 * Tests the compile step that follows code generation when Generate is asked to compile. Each test
 * registers a command line as the open command of VisualBasic.Project in a QtSettingsStore under
 * the temporary folder, usually pointing at a shell script built by Compiler. It then checks the
 * run's status events, its RunWarnings text, the arguments the script recorded, and the log in
 * LogFolder. RunFixture supplies the generator, the temporary folder, the recorded events and the
 * ui record. The constructor points generator.Compile at this test's settings and log folder
 * before any run.
 */
#include "Fixtures.h"
#include "QtSettingsStore.h"
#include "RegistryAccess.h"
#include "RunFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Strings = std::vector<std::string>;

// The prefix of every failure text; a successful compile starts with different words.
constexpr char Failed[] = "ActiveX COM Object Compilation Failed for the following reasons:\r\n";

class CompileStepTest : public ::testing::Test, protected RunFixture {
protected:
    // These members are built after the RunFixture base, so temp already exists when their paths
    // are formed.
    QtSettingsStore settings{temp.Path() / "config"};
    // The folder name and the script name "vb 6.sh" both hold blanks, so the command must keep the
    // script's path together as one argument.
    std::filesystem::path tools = temp.Path() / "my tools";
    std::filesystem::path logFolder = temp.Path() / "data";
    std::filesystem::path arguments = temp.Path() / "arguments.txt";

    CompileStepTest() {
        std::filesystem::create_directories(tools);
        // The compile step reads the compiler command from this store and writes Compile.log into
        // LogFolder.
        generator.Compile.Settings = &settings;
        generator.Compile.LogFolder = logFolder;
    }

    // Stores the command as the key's default value. A "%1" in it marks where the generated
    // project's path goes.
    void Register(const std::string& command) {
        ASSERT_TRUE(RegistryAccess(settings).UpdateKey(
            RegistryRoots::HKEY_CLASSES_ROOT, "\\VisualBasic.Project\\shell\\open\\command", "", command));
    }

    // A compiler that records its arguments one a line, waits the given
    // seconds and writes the given log, or none.
    std::string Compiler(const std::string& log, bool writesLog = true, const std::string& seconds = "0") {
        const std::filesystem::path script = tools / "vb 6.sh";
        std::ofstream file(script);
        file << "#!/bin/sh\n"
             << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << arguments.string() << "'\n"
             << "sleep " << seconds << "\n";
        if (writesLog) {
            // The log path is the argument that follows /out, just as the step passes it. With
            // writesLog false the script writes no file, so the step finds no log.
            file << "log=''; previous=''\n"
                 << "for a in \"$@\"; do if [ \"$previous\" = /out ]; then log=\"$a\"; fi; previous=\"$a\"; "
                    "done\n"
                 << "printf '%s' '" << log << "' > \"$log\"\n";
        }
        file.close();
        // Owner read, write and execute are needed for the script to be started.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return script.string();
    }

    Strings CompileEvents() const {
        // Keeps everything from the end of generation onward, which is where the compile step's
        // events begin.
        const auto from =
            std::find(events.begin(), events.end(), "StatusChanged(1, Code Generation Complete.)");
        return Strings(from, events.end());
    }
};

TEST_F(CompileStepTest, WithoutARegisteredCompilerTheRunSaysNoneWasFound) {
    Generate(FileHandlingMode::BackupAndOverwrite, true);
    const std::string text = std::string(Failed) + "No Visual Basic compiler was found.";
    EXPECT_EQ(CompileEvents(), (Strings{"StatusChanged(1, Code Generation Complete.)",
                                        "StatusChanged(2, Compiles your ActiveX COM Object...)",
                                        "Progress(100)", "OperationComplete(" + text + ")"}));
    EXPECT_EQ(generator.RunWarnings, text);
    // Generation still wrote its six files, and the failed lookup never created the log folder.
    EXPECT_EQ(Files().size(), 6u);
    EXPECT_FALSE(std::filesystem::exists(logFolder));
}

TEST_F(CompileStepTest, TheFailureFollowsTheWarningsOfTheWritersInsteadOfReplacingThem) {
    project->WrapperClassName = "";
    Generate(FileHandlingMode::BackupAndOverwrite, true);
    // The missing wrapper name adds a writer's warning first, and the compile failure follows
    // after a CRLF.
    EXPECT_EQ(generator.RunWarnings,
              "The wrapper class has no name, so its module was written as .cls and the "
              "generated project will not compile until the wrapper class is named.\r\n" +
                  std::string(Failed) + "No Visual Basic compiler was found.");
}

TEST_F(CompileStepTest, WithoutASettingsStoreNoCompilerIsKnown) {
    // A null store is handled like a store with no registered compiler.
    generator.Compile.Settings = nullptr;
    Generate(FileHandlingMode::BackupAndOverwrite, true);
    EXPECT_EQ(generator.RunWarnings, std::string(Failed) + "No Visual Basic compiler was found.");
}

TEST_F(CompileStepTest, ALogSayingSucceededGivesTheComponentsPlace) {
    Register("\"" + Compiler("Build succeeded.") + "\" \"%1\"");
    Generate(FileHandlingMode::BackupAndOverwrite, true);
    const std::string text =
        "ActiveX COM Object Compilation Complete.\r\nYour COM Object is located at: \r\n" + folder +
        "/SalesData.dll";
    // On success stage 2 ends with "Compiled", stage 3 reports 99 and then completes at 100, and
    // the text gives the DLL's path as the output folder plus the project name.
    EXPECT_EQ(CompileEvents(), (Strings{"StatusChanged(1, Code Generation Complete.)",
                                        "StatusChanged(2, Compiles your ActiveX COM Object...)",
                                        "StatusChanged(2, ActiveX COM Object Compiled.)",
                                        "StatusChanged(3, Completes processing...)", "Progress(99)",
                                        "StatusChanged(3, Processing Complete.)", "Progress(100)",
                                        "OperationComplete(" + text + ")"}));
}

TEST_F(CompileStepTest, ALogWithoutSucceededIsQuotedAsTheFailure) {
    Register("\"" + Compiler("Build Succeeded\r\nline 2") + "\" \"%1\"");
    Generate(FileHandlingMode::BackupAndOverwrite, true);
    // The capital S means this log does not count as a success, so it is quoted whole after the
    // failure prefix.
    EXPECT_EQ(generator.RunWarnings, std::string(Failed) + "Build Succeeded\r\nline 2");
    EXPECT_EQ(events.back(), "OperationComplete(" + generator.RunWarnings + ")");
}

TEST_F(CompileStepTest, AnOldLogIsDeletedFirstAndNeverDecides) {
    std::filesystem::create_directories(logFolder);
    // The stale log says succeeded. Because it is removed before the compiler starts, it cannot be
    // read as this run's result.
    std::ofstream(logFolder / "Compile.log") << "Build succeeded.";
    Register("\"" + Compiler("", false) + "\" \"%1\"");
    Generate(FileHandlingMode::BackupAndOverwrite, true);
    EXPECT_EQ(generator.RunWarnings, std::string(Failed) + "The compiler wrote no log.");
    EXPECT_FALSE(std::filesystem::exists(logFolder / "Compile.log"));
    // EventPasses counts the times the step let the UI process events while it waited.
    EXPECT_GE(ui.EventPasses, 1);
}

TEST_F(CompileStepTest, TheCompilerGetsEachPieceAsOneArgumentWithoutTheFileGroup) {
    folder = temp.Path().string() + "/out dir";
    std::filesystem::create_directory(folder);
    project->VBProjectName = "SalesData";
    Register("\"" + Compiler("succeeded.") + "\" \"%1\"");
    Generate(FileHandlingMode::BackupAndOverwrite, true);
    const std::string log = (logFolder / "Compile.log").string();
    // "%1" becomes the .vbp path, not TestSalesData.vbg. Each piece, blanks included, arrives as
    // one argument: the project, /out and the log path, /m and the project name, /OutDir and the
    // folder.
    EXPECT_EQ(FileBytes(arguments),
              folder + "/SalesData.vbp\n/out\n" + log + "\n/m\nSalesData\n/OutDir\n" + folder + "\n");
    EXPECT_EQ(FileBytes(logFolder / "Compile.log"), "succeeded.");
}

TEST_F(CompileStepTest, ACommandWithoutTheFileGroupIsUsedAsItStands) {
    // The script's path without quotes holds no blank here.
    const std::filesystem::path plain = temp.Path() / "vb6";
    std::filesystem::copy_file(Compiler("succeeded."), plain);
    Register(plain.string() + " /q");
    Generate(FileHandlingMode::BackupAndOverwrite, true);
    // Without "%1" the command's own /q comes first, and no project path is put in front of it.
    EXPECT_EQ(FileBytes(arguments).substr(0, 3), "/q\n");
    EXPECT_EQ(generator.RunWarnings.substr(0, 39), "ActiveX COM Object Compilation Complete");
}

TEST_F(CompileStepTest, ACompilerThatCannotBeStartedIsAFailure) {
    Register("\"" + (tools / "missing.exe").string() + "\" \"%1\"");
    Generate(FileHandlingMode::BackupAndOverwrite, true);
    EXPECT_EQ(generator.RunWarnings,
              std::string(Failed) +
                  "The Visual Basic compiler could not be started: No such file or directory");
    // The start failure carries the system's error text, and no "Compiled" status is raised.
    EXPECT_TRUE(EventsStartingWith("StatusChanged(2, ActiveX COM Object Compiled.)").empty());
    EXPECT_EQ(events.back(), "OperationComplete(" + generator.RunWarnings + ")");
}

TEST_F(CompileStepTest, TheStepWaitsForTheCompilerWhileWindowsStayAlive) {
    Register("\"" + Compiler("Build succeeded.", true, "0.3") + "\" \"%1\"");
    Generate(FileHandlingMode::BackupAndOverwrite, true);
    EXPECT_EQ(generator.RunWarnings.substr(0, 39), "ActiveX COM Object Compilation Complete");
    // A 0.3-second compiler leaves time for at least five event passes, so windows keep being
    // served during the wait.
    EXPECT_GE(ui.EventPasses, 5);
}

TEST_F(CompileStepTest, ACompilerThatRunsPastTheLimitIsStopped) {
    // The 200 ms limit against a 30-second sleep forces the stop. The 10-second bound shows the
    // step does not wait for the script to finish.
    generator.Compile.WaitLimit = std::chrono::milliseconds(200);
    Register("\"" + Compiler("Build succeeded.", true, "30") + "\" \"%1\"");
    const auto started = std::chrono::steady_clock::now();
    Generate(FileHandlingMode::BackupAndOverwrite, true);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(generator.RunWarnings,
              std::string(Failed) + "The Visual Basic compiler did not end in time and was stopped.");
}

TEST_F(CompileStepTest, WithoutCompilingTheWritersNotesStay) {
    Register("\"" + Compiler("Build succeeded.") + "\" \"%1\"");
    Generate(FileHandlingMode::BackupAndOverwrite, false);
    // With compile false the completion status for generation is not raised and the compiler never
    // runs, so no arguments file exists.
    EXPECT_TRUE(EventsStartingWith("StatusChanged(1, Code Generation Complete.)").empty());
    EXPECT_FALSE(std::filesystem::exists(arguments));
}

} // namespace

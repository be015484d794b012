/*
 * Drives the Qt code-generation wizard dialog on a copy of a fixture project, runs generation into
 * a temporary output folder, and checks the written files, the result-page texts, the stored
 * settings and the prompts. WizardWindowTest loads the main window, opens the copied project and
 * makes a fresh dialog; tests reach the options page with ToOptionsPage and wait for the result
 * page in Finish. Prompts that open during a run are answered by PromptAnswerer, which polls the
 * active modal widget, or by OnNextModal for a single prompt. Message boxes and mouse pointers are
 * read back from ui.Boxes and ui.Pointers.
 */
#include "frmGenCodeDialog.h"
#include "CommandBar.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "NextModal.h"
#include "frmFile.h"
#include "frmNewFolder.h"
#include "quillet/Quillet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// directory_iterator does not descend, so only the top-level names of the folder are compared, and
// not the file contents.
std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Answers every prompt of a kind while it lives: the answer runs on the
// prompt once it is the active modal widget.
class PromptAnswerer {
public:
    // With an interval of 0 the timer fires on every pass of the event loop, so answers run only
    // while a test spins the loop, as QTest::qWaitFor in Finish does. Matching goes by objectName
    // and visibility, so every new prompt of that name is answered, not just the first.
    PromptAnswerer(const char* name, std::function<void(QWidget*)> answer)
        : name_(name), answer_(std::move(answer)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* prompt = QApplication::activeModalWidget();
            if (prompt != nullptr && prompt->objectName() == name_ && prompt->isVisible()) {
                // The count goes up before the answer runs, so a prompt that the answer closes is
                // still counted; tests compare Answered with the number of conflicting files.
                ++Answered;
                answer_(prompt);
            }
        });
        timer_.start();
    }
    int Answered = 0;

private:
    QString name_;
    std::function<void(QWidget*)> answer_;
    // The timer is a member, so it stops when the answerer goes out of scope, and later prompts
    // are then left unanswered.
    QTimer timer_;
};

void Press(QWidget* prompt, const char* button) {
    // findChild gives null when no button has that name, so the name must match the prompt's own
    // objectName.
    prompt->findChild<QPushButton*>(button)->click();
}

struct WizardWindowTest : MainWindowFixture, ::testing::Test {
    WizardWindowTest() {
        Load();
        // The start dialog would interrupt the runs that wait in the event loop.
        window->tmrStartup->stop();
        // The project is copied into the temporary folder, so the run and any change to its
        // OutputPath act on the copy.
        const fs::path project = folder.Path() / "OrderDesk.jov";
        fs::copy_file(FixturePath("generate/direct-v6/project.jov"), project);
        window->OpenProjectFile(project.string());
        fs::create_directories(output);
        // Documents points into the temporary folder so that the folder page's fallback stays
        // there. Boxes is cleared so that boxes raised while the project opened do not count in
        // the tests.
        ui.Documents = folder.Path().string();
        ui.Boxes.clear();
        // The dialog is made after the project is open because it takes the main window's MOX
        // generator and the shared settings; tests that need a second run make a new dialog the
        // same way.
        wizard = std::make_unique<frmGenCodeDialog>(context, *settings, *window->MOX, window.get());
    }

    // From the welcome page to the options page, with the output folder chosen.
    void ToOptionsPage() {
        // Next goes from the welcome page to the folder page, the output folder is selected in the
        // tree, and the second Next moves to the options page.
        wizard->cmdNext->click();
        wizard->treFolder->setCurrentIndex(
            wizard->FolderModel->index(QString::fromStdString(output.string())));
        wizard->cmdNext->click();
    }
    // Finish with a file handling, without compiling, and wait for the result page.
    void Finish(QRadioButton* option) {
        option->setChecked(true);
        wizard->chkCompile->setChecked(false);
        wizard->cmdNext->click();
        // Tab index 4 is the result page. The run proceeds inside the event loop, so this wait
        // also lets PromptAnswerer timers fire; the limit is 20000 ms.
        ASSERT_TRUE(QTest::qWaitFor([this] { return wizard->tabMain->currentIndex() == 4; }, 20000));
    }
    void Generate(QRadioButton* option) {
        ToOptionsPage();
        Finish(option);
    }
    std::string Text(QWidget* widget) const {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            return label->text().toStdString();
        }
        // Any widget that is not a QLabel is taken to be a QPlainTextEdit.
        return qobject_cast<QPlainTextEdit*>(widget)->toPlainText().toStdString();
    }

    // Members initialise after the fixture base, so folder.Path() is ready here; the constructor
    // creates this folder.
    fs::path output = folder.Path() / "out";
    std::unique_ptr<frmGenCodeDialog> wizard;
};

TEST_F(WizardWindowTest, TheWizardIsAFixedDialogWithoutCloseButton) {
    EXPECT_EQ(wizard->windowTitle(), "Generate ActiveX COM Object Wizard");
    EXPECT_FALSE(wizard->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(wizard->minimumSize(), wizard->maximumSize());
    EXPECT_TRUE(wizard->cmdNext->isDefault());
    EXPECT_EQ(wizard->tabMain->currentIndex(), 0);
    EXPECT_FALSE(wizard->cmdBack->isEnabled());
    EXPECT_TRUE(wizard->optPrompt->isChecked());
    EXPECT_TRUE(wizard->chkCompile->isChecked());
    EXPECT_FALSE(wizard->txtWarnings->isVisibleTo(wizard.get()));
    // Steps are numbered from 1: each step's tick image starts hidden, and the label named
    // lblProcess_N is entry N-1 of lblProcess.
    for (int step = 1; step <= 3; ++step) {
        EXPECT_FALSE(wizard->imgStep[step - 1]->isVisibleTo(wizard.get()));
        EXPECT_EQ(wizard->findChild<QLabel*>(QString("lblProcess_%1").arg(step)),
                  wizard->lblProcess[step - 1]);
    }
}

TEST_F(WizardWindowTest, EscapeIsCancel) {
    wizard->show();
    wizard->cmdNext->click();
    // Escape on the folder page acts as Cancel: the dialog hides and the form is marked unloaded.
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(wizard->Form.Unloaded);
}

TEST_F(WizardWindowTest, ARunWithoutCompilingWritesTheFilesAndShowsTheResult) {
    // Overwrite into an empty output folder raises no conflict prompt, so the run needs no
    // answerer.
    Generate(wizard->optOverwrite);
    const fs::path expected = FixturePath("generate/direct-v6/expected");
    EXPECT_EQ(FileNames(output), FileNames(expected));
    EXPECT_EQ(Text(wizard->lblInst15), "Code Generation Complete!");
    EXPECT_TRUE(wizard->lblOpenProject->isVisibleTo(wizard.get()));
    EXPECT_TRUE(wizard->txtWarnings->isVisibleTo(wizard.get()));
    EXPECT_FALSE(wizard->cmdNext->isVisibleTo(wizard.get()));
    EXPECT_FALSE(wizard->cmdBack->isVisibleTo(wizard.get()));
    EXPECT_EQ(wizard->cmdCancel->text(), "&Close");
    EXPECT_EQ(wizard->Progress->value(), 100);
    // After a complete run the step ticks are hidden and the step texts are empty.
    EXPECT_FALSE(wizard->imgStep[0]->isVisibleTo(wizard.get()));
    EXPECT_EQ(Text(wizard->lblProcess[1]), "");
    // The chosen folder becomes the project's OutputPath, and the choices are stored as "True" and
    // "0". The resolver the dialog sets on the generator is removed again once the run ends.
    EXPECT_EQ(window->Project->OutputPath, output.string());
    EXPECT_EQ(Setting("GenerateCodeSettings", "Overwrite"), "True");
    EXPECT_EQ(Setting("GenerateCodeSettings", "AutoCompile"), "0");
    EXPECT_EQ(window->MOX->ConflictResolver, nullptr);
}

TEST_F(WizardWindowTest, OkAtOnceInThePromptBacksEveryExistingFileUp) {
    // A first run fills the folder, so the second run, with Prompt selected, meets a conflict for
    // every file the first run wrote.
    Generate(wizard->optOverwrite);
    const std::set<std::string> generated = FileNames(output);
    // A new dialog is needed because the first one stays on its result page.
    wizard = std::make_unique<frmGenCodeDialog>(context, *settings, *window->MOX, window.get());
    std::vector<MousePointer> pointers;
    std::vector<std::string> asked;
    PromptAnswerer answerer("frmFile", [&](QWidget* prompt) {
        // This is the last pointer recorded when the prompt is showing; the Each(Default) check
        // below requires that none of the prompts appear under the hourglass.
        pointers.push_back(ui.Pointers.back());
        asked.push_back(prompt->findChild<QLabel*>("lblFileName")->text().toStdString());
        // Backup is preselected, so pressing OK at once backs the file up.
        EXPECT_TRUE(prompt->findChild<QRadioButton*>("optBackup")->isChecked());
        Press(prompt, "cmdOk");
    });
    Generate(wizard->optPrompt);
    // Exactly one prompt is expected for each file of the first run.
    EXPECT_EQ(answerer.Answered, static_cast<int>(generated.size()));
    EXPECT_EQ(asked.front(), "File Conflict on OrderDeskData.vbp");
    EXPECT_THAT(pointers, ::testing::Each(MousePointer::Default));
    for (const std::string& name : generated) {
        // Each backup is the old file's name with .BAK appended, in the output folder.
        EXPECT_TRUE(fs::exists(output / (name + ".BAK"))) << name;
    }
    EXPECT_EQ(Text(wizard->lblInst15), "Code Generation Complete!");
}

TEST_F(WizardWindowTest, CancelInThePromptEndsTheRunIncomplete) {
    Generate(wizard->optOverwrite);
    wizard = std::make_unique<frmGenCodeDialog>(context, *settings, *window->MOX, window.get());
    // Cancel ends the run at the first conflict whichever option is selected, so only one prompt
    // appears and the run is reported incomplete.
    PromptAnswerer answerer("frmFile", [](QWidget* prompt) {
        prompt->findChild<QRadioButton*>("optLeave")->setChecked(true);
        Press(prompt, "cmdCancel");
    });
    Generate(wizard->optPrompt);
    EXPECT_EQ(answerer.Answered, 1);
    EXPECT_EQ(Text(wizard->lblInst15), "Code Generation Incomplete...");
    EXPECT_EQ(Text(wizard->lblWarnings), "The operation completed with the following warnings:");
    EXPECT_EQ(Text(wizard->txtWarnings), "User Cancelled Operation");
    EXPECT_FALSE(wizard->lblOpenProject->isVisibleTo(wizard.get()));
}

TEST_F(WizardWindowTest, TheConflictPromptAnswersByItsOptionsAndIgnoresEscape) {
    // Each option maps to the code ResolveConflict returns: optOverwrite 1, optLeave 2, optBackup
    // 3, optCancel 4.
    const std::pair<const char*, long> answers[] = {
        {"optBackup", 3}, {"optOverwrite", 1}, {"optLeave", 2}, {"optCancel", 4}};
    frmFile resolver(context, wizard.get());
    for (const auto& [option, code] : answers) {
        OnNextModal([&, option = option](QWidget* prompt) {
            // Escape is pressed first and must leave the prompt open, so only OK closes it with an
            // answer.
            QTest::keyClick(prompt, Qt::Key_Escape);
            EXPECT_TRUE(prompt->isVisible());
            EXPECT_EQ(prompt->windowTitle(), "File Exists");
            EXPECT_EQ(prompt->findChild<QLabel*>("lblFilenameExists")->text(),
                      "The file: '/out/it's.cls' already exists in the target directory.");
            prompt->findChild<QRadioButton*>(option)->setChecked(true);
            Press(prompt, "cmdOk");
        });
        EXPECT_EQ(resolver.ResolveConflict("/out/it's.cls", "it's.cls"), code) << option;
    }
    // ResolveConflict restores the hourglass pointer after every prompt.
    EXPECT_EQ(ui.Pointers.back(), MousePointer::Hourglass);
}

TEST_F(WizardWindowTest, TheNewFolderPromptTakesTheNameOnEnterAndIgnoresEscape) {
    OnNextModal([](QWidget* prompt) {
        EXPECT_EQ(prompt->windowTitle(), "New Folder Name");
        auto* box = prompt->findChild<quillet::Quillet*>("txtFolderName");
        EXPECT_EQ(box->CaptionText(), "New Folder Name:");
        EXPECT_EQ(box->BackColor(), 0xFFFFFFu);
        // Escape is ignored here as well; Return in the text box accepts the name.
        QTest::keyClick(prompt, Qt::Key_Escape);
        EXPECT_TRUE(prompt->isVisible());
        auto* text = box->findChild<QLineEdit*>();
        QTest::keyClicks(text, " Reports 2026");
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_FALSE(prompt->isVisible());
    });
    // The name comes back exactly as typed, leading space included, with no trimming.
    EXPECT_EQ(frmNewFolder::NewFolderName(wizard.get()), " Reports 2026");
    OnNextModal([](QWidget* prompt) {
        QTest::keyClicks(prompt->findChild<QLineEdit*>(), "Reports");
        Press(prompt, "cmdCancel");
    });
    // Cancel gives an empty name even when text has been typed.
    EXPECT_EQ(frmNewFolder::NewFolderName(wizard.get()), "");
}

TEST_F(WizardWindowTest, TheFolderPopupShowsOnlyWithASelectedFolder) {
    wizard->show();
    wizard->cmdNext->click();
    // An invalid index means no folder is selected, and the context menu must then stay hidden.
    wizard->treFolder->setCurrentIndex({});
    // Emitting the signal calls the connected slot directly, without a real right-click.
    emit wizard->treFolder->customContextMenuRequested(QPoint(4, 4));
    EXPECT_FALSE(wizard->popFolder->isVisible());
    wizard->treFolder->setCurrentIndex(wizard->FolderModel->index(QString::fromStdString(output.string())));
    emit wizard->treFolder->customContextMenuRequested(QPoint(4, 4));
    EXPECT_TRUE(wizard->popFolder->isVisible());
    wizard->popFolder->close();
}

TEST_F(WizardWindowTest, TheNewFolderToolCreatesTheFolderOrSelectsTheExistingOne) {
    wizard->cmdNext->click();
    wizard->treFolder->setCurrentIndex(wizard->FolderModel->index(QString::fromStdString(output.string())));
    QAction* tool = wizard->popFolder->findChild<QAction*>("NewFolder");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->text(), "&New Folder...");
    // The first round creates Fresh. The second finds it already there, shows one box and still
    // selects it.
    for (int round = 0; round < 2; ++round) {
        OnNextModal([](QWidget* prompt) {
            QTest::keyClicks(prompt->findChild<QLineEdit*>(), "Fresh");
            Press(prompt, "cmdOk");
        });
        // The selection is reset to the output folder each round because the tool moves it to the
        // folder it made.
        wizard->treFolder->setCurrentIndex(
            wizard->FolderModel->index(QString::fromStdString(output.string())));
        tool->trigger();
        EXPECT_TRUE(fs::is_directory(output / "Fresh"));
        EXPECT_EQ(wizard->SelectedFolderPath(), (output / "Fresh").string());
        EXPECT_EQ(wizard->Form.SelectedFolder, (output / "Fresh").string());
    }
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "The folder name already exists in this directory.");
}

TEST_F(WizardWindowTest, TheLinkLightsUpUnderTheMouseAndOpensTheProjectGroup) {
    Generate(wizard->optOverwrite);
    std::vector<QUrl> opened;
    // A replaced opener keeps any desktop handler from running. A false return from it raises no
    // box; only an exception does, as the end of this test shows.
    wizard->ShellOpen = [&](const QUrl& address) {
        opened.push_back(address);
        return false;
    };
    QEvent enter(QEvent::Enter);
    // Enter and Leave are sent straight to the label to test the hover styling without moving the
    // mouse.
    QApplication::sendEvent(wizard->lblOpenProject, &enter);
    EXPECT_TRUE(wizard->lblOpenProject->font().underline());
    EXPECT_EQ(wizard->lblOpenProject->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(wizard->lblOpenProject, &leave);
    EXPECT_FALSE(wizard->lblOpenProject->font().underline());
    EXPECT_EQ(wizard->lblOpenProject->palette().color(QPalette::WindowText), QColor(Qt::black));
    QTest::mouseClick(wizard->lblOpenProject, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    // The link opens the project group file Test<project name>.vbg that the run wrote to the
    // output folder.
    EXPECT_EQ(opened[0].toLocalFile().toStdString(), (output / "TestOrderDeskData.vbg").string());
    EXPECT_TRUE(fs::exists(opened[0].toLocalFile().toStdString()));
    EXPECT_TRUE(ui.Boxes.empty());
    // An exception from the opener is caught and turned into one information box.
    wizard->ShellOpen = [](const QUrl&) -> bool { throw std::runtime_error("no desktop"); };
    QTest::mouseClick(wizard->lblOpenProject, Qt::LeftButton);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Unable to Locate Visual Basic");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Information);
}

TEST_F(WizardWindowTest, TheGenerateCommandShowsTheWizard) {
    // The fixture's own dialog is dropped, so the dialog caught below can only be the one the
    // command made.
    wizard.reset();
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = dialog->objectName() == "frmGenCode";
        EXPECT_EQ(dialog->windowTitle(), "Generate ActiveX COM Object Wizard");
    });
    QAction tool;
    tool.setObjectName("Generate");
    // actbar_Click picks the command by the action's objectName; Generate opens the wizard
    // modally, which OnNextModal catches.
    window->actbar_Click(&tool);
    EXPECT_TRUE(shown);
    // The status panel must not show the "Not available yet." text.
    EXPECT_NE(window->StatusPanel->text(), "Not available yet.");
}

} // namespace

#include "ClassEditorText.h"
#include "DataSourceConnection.h"
#include "EditorFixtureText.h"
#include "FixtureFiles.h"
#include "Fixtures.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"
#include "TestDatabases.h"
#include "frmAddEditClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

// Every folder under tests/fixtures/classeditor/load is one run of the class
// editor's load on a SQLite database made from schema.sql (statements
// separated by blank lines). Its file "request" holds one step a line:
//   forms                        -- the project enables forms
//   parent C T                   -- the project holds class C on table T
//   answer Yes|No|Cancel|OK      -- the answer to the next box
//   sql S                        -- a statement on the database
//   close at TITLE               -- the connection closes while the box
//                                   TITLE shows: the catalogue reads after
//                                   it fail
//   dialog                       -- a fresh class editor
//   mode N | table T | parentname P | tabletype N | readonly
//                                -- the caller's settings of the editor
//   edit C                       -- CurrentClass is the project's class C
//   move C P                     -- the tree's move of class C under P
//   load                         -- the editor's load
//   keep                         -- the class under edit joins the project
//                                   with its collection options
//   set CreateCollection False | drop M  -- changes of the kept class
// expected/controls holds the last editor's state, expected/boxes every box
// in order and the pointer's changes, expected/class the last class under edit as the data file
// writes it; the three are golden files.
namespace {

namespace fs = std::filesystem;

const fs::path Fixtures = FixturePath("classeditor/load");

// Boxes answered from the queue; one title may close the connection.
class ScriptedUserInterface : public RecordingUserInterface {
public:
    MsgResult MessageBox(const MessageBoxRequest& request) override {
        if (request.Title == CloseAt && OnClose) {
            OnClose();
        }
        return RecordingUserInterface::MessageBox(request);
    }

    std::string CloseAt;
    std::function<void()> OnClose;
};

std::string Rest(const std::string& line) {
    const std::size_t blank = line.find(' ');
    return blank == std::string::npos ? "" : line.substr(blank + 1);
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

class LoadCase {
public:
    explicit LoadCase(const fs::path& folder) : folder_(folder) {
        connection_.Open(database_.ConnectionString());
        for (const std::string& statement : FixtureFiles::Statements(FileBytes(folder / "schema.sql"))) {
            connection_.Connection().Execute(statement);
        }
        context_.Project = std::make_shared<MOXProject>();
        context_.Classes = std::make_shared<JOVClasses>(context_);
        ui_.OnClose = [this] { connection_.Connection().Close(); };
    }

    void Run() {
        std::istringstream lines(FileBytes(folder_ / "request"));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.front() != '#') {
                RunLine(line);
            }
        }
    }

    std::string Controls() const { return ClassEditorText(*editor_); }
    const std::string& Boxes() const { return boxes_; }

    std::string ClassSection() {
        return EditorFixtureText::ClassSection(context_, store_, saveFolder_.Path(), editor_->CurrentClass);
    }

private:
    void RunLine(const std::string& line) {
        const std::vector<std::string> words = Words(line);
        const std::string& step = words.front();
        if (step == "forms") {
            context_.Project->FormsEnabled = true;
        } else if (step == "parent") {
            auto parent = std::make_shared<JOVClass>(context_);
            parent->ClassName = words.at(1);
            parent->TableName = words.at(2);
            context_.Classes->AddExisting(parent, parent->ClassName);
        } else if (step == "answer") {
            static const std::map<std::string, MsgResult> answers{{"OK", MsgResult::OK},
                                                                  {"Cancel", MsgResult::Cancel},
                                                                  {"Yes", MsgResult::Yes},
                                                                  {"No", MsgResult::No}};
            ui_.Answers.push_back(answers.at(words.at(1)));
        } else if (step == "sql") {
            connection_.Connection().Execute(Rest(line));
        } else if (line.starts_with("close at ")) {
            ui_.CloseAt = line.substr(9);
        } else if (step == "dialog") {
            editor_ = std::make_unique<frmAddEditClass>(context_, connection_);
        } else if (!ClassChange(words) && !EditorSetting(line, words)) {
            Load();
        }
    }

    bool EditorSetting(const std::string& line, const std::vector<std::string>& words) {
        const std::string& step = words.front();
        if (step == "mode") {
            editor_->FormMode = std::stol(words.at(1));
        } else if (step == "table") {
            editor_->TableName = Rest(line);
        } else if (step == "parentname") {
            editor_->ParentClassName = Rest(line);
        } else if (step == "tabletype") {
            editor_->TableType = std::stol(words.at(1));
        } else if (step == "readonly") {
            editor_->ReadOnly = true;
        } else if (step == "edit") {
            editor_->CurrentClass = context_.Classes->Item(words.at(1));
        } else if (step == "move") {
            const auto moved = context_.Classes->Item(words.at(1));
            context_.Classes->Remove(words.at(1));
            editor_->CurrentClass = moved->Clone();
            editor_->ParentClassName = words.at(2);
            editor_->TableName = moved->TableName;
            editor_->TableType = 0;
        } else {
            return false;
        }
        return true;
    }

    bool ClassChange(const std::vector<std::string>& words) {
        const std::string& step = words.front();
        if (step == "keep") {
            Keep();
        } else if (step == "set" && words.at(1) == "CreateCollection") {
            editor_->CurrentClass->CreateCollection = words.at(2) == "True";
        } else if (step == "drop") {
            editor_->CurrentClass->MOXMethods()->Remove(words.at(1));
            editor_->CurrentClass->MOXMembers()->Remove(words.at(1));
        } else {
            return false;
        }
        return true;
    }

    // The class joins the project with the collection options of its boxes,
    // as OK leaves them.
    void Keep() {
        JOVClass& kept = *editor_->CurrentClass;
        const ClassEditorControls& c = editor_->Controls;
        kept.CreateCollection = c.chkGenerateCollection.Value == 1;
        kept.CollectionName = c.txtCollectionName.Text;
        kept.IncludeAddExisting = c.chkIncludeAddExisting.Value == 1;
        kept.CollectionAddNewKey = c.chkNewKey.Value == 1;
        context_.Classes->AddExisting(editor_->CurrentClass, kept.ClassName);
    }

    void Load() {
        const std::size_t shown = ui_.Boxes.size();
        ui_.Pointers.clear();
        const bool loaded = editor_->Form_Load();
        boxes_ += std::string("load ") + (loaded ? "shows the dialog" : "ends the dialog") + "\n";
        for (std::size_t i = shown; i < ui_.Boxes.size(); ++i) {
            boxes_ += EditorFixtureText::BoxText(ui_.Boxes[i]);
        }
        for (const MousePointer pointer : ui_.Pointers) {
            boxes_ += pointer == MousePointer::Default ? "pointer default\n" : "pointer hourglass\n";
        }
    }

    fs::path folder_;
    ScriptedUserInterface ui_;
    ProgramContext context_{ui_};
    TestDatabases::SqliteDatabase database_;
    DataSourceConnection connection_{context_};
    TempFolder saveFolder_;
    QtSettingsStore store_{saveFolder_.Path()};
    std::unique_ptr<frmAddEditClass> editor_;
    std::string boxes_;
};

class LoadFixture : public testing::TestWithParam<std::string> {};

TEST_P(LoadFixture, LeavesTheControlsBoxesAndClassAsExpected) {
    const fs::path folder = Fixtures / GetParam();
    LoadCase loadCase(folder);
    loadCase.Run();
    ExpectGolden(loadCase.Controls(), folder / "expected" / "controls");
    ExpectGolden(loadCase.Boxes(), folder / "expected" / "boxes");
    ExpectGolden(loadCase.ClassSection(), folder / "expected" / "class");
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadFixture, testing::ValuesIn(CaseFolders(Fixtures)), CaseName());

} // namespace

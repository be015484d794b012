#include "AddEditClassDialog.h"
#include "ClassEditorLauncher.h"
#include "ClassSectionWriter.h"
#include "CommandBar.h"
#include "DottedTables.h"
#include "DragSource.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "TestDatabases.h"
#include "TreeDrop.h"
#include "VbModuleChecker.h"
#include "db/Connection.h"
#include "frmAddEditMethodDialog.h"
#include "quillet/Quillet.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

// The program's main road in the real main window: a new project on a fresh
// copy of the sample database, tables become classes through the class
// editor, the classes generate modules that pass the checker, and the saved
// class sections are what tests/fixtures/classeditor/road/expected holds,
// and what the sample project holds for the same tables.
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

const fs::path Expected = FixturePath("classeditor/road/expected");

// The lines from "Begin Class <name>" to "End Class <name>" of a data file.
std::string ClassSection(const std::string& file, const std::string& name) {
    const std::string begin = "\r\nBegin Class " + name + "\r\n";
    const std::string end = "\r\nEnd Class " + name + "\r\n";
    const auto start = file.find(begin);
    const auto stop = file.find(end);
    if (start == std::string::npos || stop == std::string::npos) {
        return {};
    }
    return file.substr(start + 2, stop + end.size() - start - 2);
}

// The real main window, with the user's drags and the class editor's answers.
// The run wrote the modules into the folder, and the checker finds nothing in
// its files that would keep them from compiling.
void ExpectModulesThatCompile(const fs::path& output, const std::vector<std::string>& modules) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(output)) {
        files[entry.path().filename().string()] = FileBytes(entry.path());
    }
    for (const std::string& module : modules) {
        EXPECT_TRUE(files.contains(module)) << module;
    }
    EXPECT_EQ(ToText(VbModuleChecker().CheckRun(files)), "");
}

struct RoadWindow : MainWindowFixture {
    // A new project on the database, after its tables have been made.
    void Open(const std::string& connectionString) {
        Load();
        window->Project->SetConnectionString(connectionString);
        ui.Boxes.clear();
    }

    // Runs Act on the class editor once it shows modally; a dialog that
    // never shows fails the test.
    void OnEditor(const std::function<void(AddEditClassDialog&)>& Act) {
        QTimer::singleShot(0, [Act] {
            auto* dialog = dynamic_cast<AddEditClassDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            Act(*dialog);
        });
    }

    // The table dragged from the tables list and dropped on the node.
    void DropTable(const std::string& table, const std::string& key) {
        const auto found = window->lstTables->findItems(QString::fromStdString(table), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        window->lstTables->setCurrentItem(found.front());
        Drop("lstTables", key);
    }

    // The class's node dragged and dropped on the node.
    void DropNode(const std::string& dragged, const std::string& key) {
        window->Nodes->Select(Node(dragged));
        Drop("treMain", key);
    }

    void Drop(const QString& source, const std::string& key) {
        DropOnNode(window->treMain, source, Node(key));
    }

    // Customers, Orders below it and Employees, each added with OK.
    void AddThreeClasses() {
        for (const auto& [table, key] : std::vector<std::pair<std::string, std::string>>{
                 {"Customers", "JOVParent"}, {"Orders", "Customer"}, {"Employees", "JOVParent"}}) {
            OnEditor([](AddEditClassDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
            DropTable(table, key);
        }
        ASSERT_EQ(window->Classes->Count(), 3);
        ui.Boxes.clear();
    }

    QTreeWidgetItem* Node(const std::string& key) const { return NamedNode(key); }
    std::string ParentKey(const std::string& key) const { return TreeNodes::Key(Node(key)->parent()).Name; }

    std::vector<std::string> Registered() const {
        std::vector<std::string> names;
        for (const auto& name : *window->Project->ClassCollectionNames()) {
            names.push_back(name->ClassCollectionName);
        }
        return names;
    }
};

struct RoadTest : RoadWindow, ::testing::Test {
    RoadTest() {
        TestDatabases::RunScript(database.ConnectionString(), SamplePath("Orders.sql"));
        Open(database.ConnectionString());
    }

    TestDatabases::SqliteDatabase database;
};

TEST_F(RoadTest, TablesDroppedOnTheTreeBecomeClassesThatGenerateAndSave) {
    OnEditor([](AddEditClassDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add Customers");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    DropTable("Customers", "JOVParent");
    ASSERT_NE(window->Classes->Item("Customer"), nullptr);

    OnEditor([](AddEditClassDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add Orders");
        const auto* fields = dialog.findChild<QTreeWidget*>("lstProperties");
        ASSERT_EQ(fields->topLevelItemCount(), 5);
        EXPECT_EQ(fields->topLevelItem(0)->text(0), "OrderID");
        for (int row = 0; row < fields->topLevelItemCount(); ++row) {
            EXPECT_FALSE(fields->topLevelItem(row)->icon(0).isNull()) << row;
        }
        const auto* joins = dialog.findChild<QTreeWidget*>("lstJoins");
        EXPECT_EQ(joins->topLevelItemCount(), 1);
        auto* ok = dialog.findChild<QPushButton*>("cmdOK");
        ASSERT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    DropTable("Orders", "Customer");

    ASSERT_NE(Node("Order"), nullptr);
    EXPECT_EQ(ParentKey("Order"), "Orders");
    EXPECT_EQ(ParentKey("Orders"), "Customer");
    EXPECT_EQ(TreeNodes::Key(window->Nodes->Selected()).Name, "Order");
    EXPECT_TRUE(window->Project->Modified());
    EXPECT_THAT(Registered(), ElementsAre("Customer", "Customers", "Order", "Orders"));
    EXPECT_EQ(ui.Pointers.back(), MousePointer::Default);

    const fs::path output = folder.Path() / "out";
    fs::create_directory(output);
    std::vector<std::string> ends;
    window->MOX->OperationComplete.AddListener([&](const std::string&) { ends.push_back("complete"); });
    window->MOX->OperationAborted.AddListener([&](const std::string& text) { ends.push_back(text); });
    window->MOX->GenerateCode(*window->Project, *window->Classes, output.string(), 3, false);
    ASSERT_THAT(ends, ElementsAre("complete"));
    ExpectModulesThatCompile(output, {"Customer.cls", "Customers.cls", "Order.cls", "Orders.cls"});

    window->Project->FullPath = (folder.Path() / "Road.jov").string();
    ASSERT_TRUE(window->FileManagement->SaveProject(*window->Project, *window->Classes, false, false));
    const std::string saved = FileBytes(folder.Path() / "Road.jov");
    const std::string sample = FileBytes(SamplePath("Orders.jov"));
    for (const std::string name : {"Customer", "Order"}) {
        const std::string section = ClassSection(saved, name);
        ExpectGolden(section, Expected / name);
        EXPECT_EQ(ClassSection(sample, name), section) << name << " in the sample project";
    }
}

TEST_F(RoadTest, NewClassAddsAClassWithoutTableUnderTheSelectedClass) {
    AddThreeClasses();
    window->Nodes->Select(Node("Customer"));
    OnEditor([](AddEditClassDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add New Class");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    window->actbar_Click(window->actBar->Tool("popProject", "NewClass"));
    const auto added = window->Classes->Item("NewClass");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ParentClassName, "Customer");
    EXPECT_EQ(added->TableName, "");
    ASSERT_NE(Node("NewClass"), nullptr);
    EXPECT_EQ(ParentKey("NewClasses"), "Customer");
    EXPECT_NE(window->StatusPanel->text(), "Not available yet.");
}

// The editor hands back a copy of the class as it opened; the project and
// the registry keep their names.
TEST_F(RoadTest, AnEditLeftWithCancelAndDiscardGivesBackTheClassAsItOpened) {
    AddThreeClasses();
    const auto customer = window->Classes->Item("Customer");
    const std::string before = ClassSectionText(*customer);
    OnEditor([this](AddEditClassDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Customer");
        auto* collection = dialog.findChild<quillet::Quillet*>("txtCollectionName");
        collection->SetText("Clients");
        ui.Answers.push_back(MsgResult::Yes);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ClassEditorRequest request;
    request.FormMode = 1;
    request.CurrentClass = customer;
    const auto answer = window->Parts.frmAddEditClass->ShowClassEditor(request);
    ASSERT_NE(answer, nullptr);
    EXPECT_NE(answer, customer);
    EXPECT_EQ(ClassSectionText(*answer), before);
    EXPECT_EQ(customer->CollectionName, "Customers");
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Discard Changes?"});
    EXPECT_THAT(Registered(),
                ElementsAre("Customer", "Customers", "Order", "Orders", "Employee", "Employees"));
}

TEST_F(RoadTest, AMoveThroughTheEditorWithOkAndWithCancel) {
    AddThreeClasses();
    OnEditor([](AddEditClassDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Move Order");
        EXPECT_EQ(dialog.findChild<QTreeWidget*>("lstJoins")->topLevelItemCount(), 1);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    DropNode("Order", "Employee");
    EXPECT_EQ(window->Classes->Item("Order")->ParentClassName, "Employee");
    EXPECT_EQ(ParentKey("Orders"), "Employee");
    EXPECT_TRUE(window->Project->Modified());

    window->Project->SetModified(false);
    OnEditor([](AddEditClassDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    DropNode("Order", "Customer");
    EXPECT_EQ(window->Classes->Item("Order")->ParentClassName, "Employee");
    EXPECT_EQ(ParentKey("Orders"), "Employee");
    EXPECT_FALSE(window->Project->Modified());
    EXPECT_THAT(Registered(),
                ElementsAre("Customer", "Customers", "Employee", "Employees", "Order", "Orders"));
    EXPECT_TRUE(ui.Boxes.empty());
}

// An accessibility client presses the editor's buttons and tools directly,
// past the modality of its method editor: they run nothing while the method
// editor is open. Its answer then goes to the editor, and the editor's to the
// project.
TEST_F(RoadTest, TheEditorsCommandsAreHeldWhileItsMethodEditorIsOpen) {
    struct Case {
        bool MethodOK;
        const char* EditorButton;
        bool Added;
        std::vector<std::string> Boxes; // a Cancel after a tool asks first
    };
    OnEditor([](AddEditClassDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    DropTable("Customers", "JOVParent");
    ui.Boxes.clear();
    // Nothing changed after Cancel, the method is in after OK.
    for (const Case& c :
         {Case{false, "cmdCancel", false, {"Discard Changes?"}}, Case{true, "cmdOK", true, {}}}) {
        window->Project->SetModified(false);
        ui.Answers.push_back(MsgResult::Yes);
        OnEditor([&c](AddEditClassDialog& editor) {
            QAction* newMethod = editor.actBar->Tool("popMethods", "NewMethod");
            QTimer::singleShot(0, [&editor, &c, newMethod] {
                auto* method = dynamic_cast<frmAddEditMethodDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(method, nullptr);
                editor.findChild<QPushButton*>("cmdCancel")->click();
                editor.findChild<QPushButton*>("cmdOK")->click();
                // Should the tool run, the second method editor it opens is closed.
                QTimer::singleShot(0, [method] {
                    auto* second = dynamic_cast<frmAddEditMethodDialog*>(QApplication::activeModalWidget());
                    if (second != nullptr && second != method) {
                        ADD_FAILURE() << "the tool opened a second method editor";
                        second->reject();
                    }
                });
                newMethod->trigger();
                EXPECT_TRUE(editor.isVisible());
                EXPECT_EQ(QApplication::activeModalWidget(), method);
                if (c.MethodOK) {
                    method->txtMethodName->SetText("Audit");
                }
                (c.MethodOK ? method->cmdOK : method->cmdCancel)->click();
            });
            newMethod->trigger();
            ASSERT_TRUE(editor.isVisible());
            editor.findChild<QPushButton*>(c.EditorButton)->click();
        });
        window->Nodes->Select(Node("Customer"));
        window->actbar_Click(window->actBar->Tool("ctxClass", "EditClass"));
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_EQ(window->Classes->Item("Customer")->MOXMethods()->Item("Audit") != nullptr, c.Added);
        EXPECT_EQ(window->Project->Modified(), c.Added);
        EXPECT_EQ(BoxTitles(), c.Boxes);
        ui.Answers.clear();
        ui.Boxes.clear();
    }
}

// A table whose name in a class would reach another table is refused with a
// box that names it; the table that name reaches makes its class.
TEST_F(RoadTest, ADroppedTableMakesItsOwnClassOrNone) {
    db::Connection connection;
    connection.Open(database.ConnectionString());
    for (const std::string& statement : DottedTableStatements(TestDatabases::Kind::SQLite)) {
        connection.Execute(statement);
    }
    window->tabDatasource_Click();
    ui.Boxes.clear();
    DropTable("main.shadow", "JOVParent");
    EXPECT_THAT(BoxTitles(), ElementsAre("Invalid Table Name"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(window->Classes->Count(), 0);
    EXPECT_EQ(Registered(), std::vector<std::string>{});

    OnEditor([](AddEditClassDialog& dialog) {
        const auto* fields = dialog.findChild<QTreeWidget*>("lstProperties");
        ASSERT_EQ(fields->topLevelItemCount(), 1);
        EXPECT_EQ(fields->topLevelItem(0)->text(0), "plain_id");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    DropTable("shadow", "JOVParent");
    ASSERT_EQ(window->Classes->Count(), 1);
    EXPECT_EQ((*window->Classes->begin())->TableName, "shadow");
}

// "Table Missing" answered No ends the load: no dialog, nothing added.
TEST_F(RoadTest, ADropOfATableThatHasGoneAddsNothing) {
    db::Connection connection;
    connection.Open(database.ConnectionString());
    connection.Execute("DROP TABLE Products");
    ui.Answers.push_back(MsgResult::No);
    DropTable("Products", "JOVParent");
    EXPECT_EQ(window->Classes->Count(), 0);
    EXPECT_EQ(Registered(), std::vector<std::string>{});
    EXPECT_THAT(BoxTitles(), ElementsAre("Table Missing", ""));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(ui.Pointers.back(), MousePointer::Default);
    EXPECT_FALSE(window->Project->Modified());
}

// A class added from each table of the sample shows its additional
// properties' headings and scopes whole, the name and scope halving the list;
// the data type lies beyond them, whole where the horizontal scroll bar
// reaches.
TEST_F(RoadTest, TheAdditionalPropertiesOfEachSampleTableShowTheirTexts) {
    for (const char* table : {"Customers", "Employees", "Products", "Orders", "Order Details"}) {
        OnEditor([table](AddEditClassDialog& dialog) {
            dialog.tabMain->setCurrentIndex(2);
            QApplication::processEvents();
            QTreeWidget* list = dialog.lstPlusProperties;
            ASSERT_GT(list->topLevelItemCount(), 0) << table;
            const auto* view = static_cast<const QAbstractItemView*>(list);
            for (int column = 0; column < 3; ++column) {
                EXPECT_GE(list->columnWidth(column), list->header()->sectionSizeHint(column)) << table;
            }
            EXPECT_GE(list->columnWidth(1), view->sizeHintForColumn(1)) << table;
            EXPECT_GE(list->columnWidth(2), view->sizeHintForColumn(2)) << table;
            EXPECT_NEAR(list->columnWidth(0) + list->columnWidth(1), list->width(), list->width() / 10)
                << table;
            EXPECT_GT(list->horizontalScrollBar()->maximum(), 0) << table;
            dialog.reject();
        });
        DropTable(table, "JOVParent");
    }
    EXPECT_EQ(window->Classes->Count(), 0);
}

// Real tables whose columns, or whose singular, the generation run refuses,
// dropped on the tree and added with OK: each such name gets its prefix with
// the "Invalid Name Detected" box, and the saved project generates unattended.
struct DroppedTablesGenerate : RoadWindow, ::testing::TestWithParam<TestDatabases::Kind> {
    DroppedTablesGenerate() : database(GetParam()) {
        const bool sqlite = GetParam() == TestDatabases::Kind::SQLite;
        TestDatabases::RunScript(database.ConnectionString(), FixturePath("classeditor/reserved-columns") /
                                                                  (sqlite ? "sqlite.sql" : "pg.sql"));
        Open(database.ConnectionString());
    }

    // The status of the program run without a display on the project into
    // the folder, as "halvek <project> <folder> /C".
    int GenerateUnattended(const fs::path& project, const fs::path& output) const {
        const fs::path runtime = folder.Path() / "runtime";
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        const std::string command =
            "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + (folder.Path() / "run-config").string() +
            "' XDG_DATA_HOME='" + (folder.Path() / "run-data").string() + "' XDG_RUNTIME_DIR='" +
            runtime.string() + "' '" HALVEK_EXECUTABLE "' '" + project.string() + "' '" + output.string() +
            "' /C 2>'" + (folder.Path() / "stderr").string() + "'";
        const int result = std::system(command.c_str());
        return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    }

    TestDatabases::AnyDatabase database;
};

TEST_P(DroppedTablesGenerate, ANameTheRunRefusesIsCleanedAtTheDrop) {
    for (const char* table : {"presentity", "mohqueues", "events", "problem"}) {
        OnEditor([](AddEditClassDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
        DropTable(table, "JOVParent");
    }
    EXPECT_THAT(Registered(), ElementsAre("presentity", "presentities", "mohqueue", "mohqueues", "aevent",
                                          "events", "problem", "problems"));
    const auto property = [this](const std::string& Class, const std::string& field) {
        for (const auto& candidate : *window->Classes->Item(Class)->MOXProperties()) {
            if (candidate->FieldName == field) {
                return candidate->PropertyName;
            }
        }
        return std::string("(none)");
    };
    EXPECT_EQ(property("presentity", "event"), "aevent");
    EXPECT_EQ(property("mohqueue", "debug"), "adebug");
    EXPECT_EQ(property("aevent", "object"), "aobject");
    EXPECT_EQ(property("problem", "object"), "aobject");
    std::vector<std::string> changed;
    for (const MessageBoxRequest& box : ui.Boxes) {
        if (box.Title == "Invalid Name Detected") {
            changed.push_back(box.Text.substr(box.Text.find('\'') + 1));
        }
    }
    const std::string tail =
        "' is invalid because it is either a reserved word or contains invalid characters. "
        "It has been changed to '";
    EXPECT_THAT(changed, ElementsAre("event" + tail + "aevent'", "debug" + tail + "adebug'",
                                     "event" + tail + "aevent'", "object" + tail + "aobject'",
                                     "object" + tail + "aobject'"));

    const fs::path project = folder.Path() / "x.jov";
    window->Project->FullPath = project.string();
    ASSERT_TRUE(window->FileManagement->SaveProject(*window->Project, *window->Classes, false, false));
    const fs::path output = folder.Path() / "OUT";
    fs::create_directory(output);
    EXPECT_EQ(GenerateUnattended(project, output), 0) << FileBytes(folder.Path() / "stderr");
    ExpectModulesThatCompile(output, {"presentity.cls", "mohqueue.cls", "aevent.cls", "problem.cls"});
}

INSTANTIATE_TEST_SUITE_P(Databases, DroppedTablesGenerate,
                         testing::Values(TestDatabases::Kind::SQLite, TestDatabases::Kind::PostgreSQL),
                         testing::PrintToStringParamName());

} // namespace

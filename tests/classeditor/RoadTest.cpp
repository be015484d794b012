#include "AddEditClassDialog.h"
#include "MainWindowFixture.h"
#include "TestDatabases.h"
#include "VbModuleChecker.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>

// The program's main road in the real main window: a new project on a fresh
// copy of the sample database, tables become classes through the class
// editor, the classes generate modules that pass the checker, and the saved
// class sections are what tests/fixtures/classeditor/road/expected holds,
// and what the sample project holds for the same tables.
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

const fs::path Expected = fs::path(HALVEK_FIXTURES) / "classeditor" / "road" / "expected";

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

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

struct RoadTest : MainWindowFixture, ::testing::Test {
    RoadTest() {
        TestDatabases::RunScript(database.ConnectionString(), fs::path(HALVEK_SAMPLES) / "Orders.sql");
        Load();
        window->Project->SetConnectionString(database.ConnectionString());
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

    // What a table dropped on the tree asks of the class editor.
    std::shared_ptr<JOVClass> DropTable(const std::string& table, long tableType, const std::string& parent) {
        ui.SetMousePointer(MousePointer::Hourglass);
        return window->RunClassEditor([&](frmAddEditClass& editor) {
            editor.FormMode = 0;
            editor.TableType = tableType;
            editor.TableName = table;
            editor.ParentClassName = parent;
        });
    }

    QTreeWidgetItem* Node(const std::string& key) const { return window->Nodes->Node(key); }
    std::string ParentKey(const std::string& key) const { return TreeNodes::Key(Node(key)->parent()); }

    std::vector<std::string> Registered() const {
        std::vector<std::string> names;
        for (const auto& name : *window->Project->ClassCollectionNames()) {
            names.push_back(name->ClassCollectionName);
        }
        return names;
    }

    TestDatabases::SqliteDatabase database;
};

TEST_F(RoadTest, TablesDroppedOnTheTreeBecomeClassesThatGenerateAndSave) {
    OnEditor([](AddEditClassDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add Customers");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    DropTable("Customers", 0, "");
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
    DropTable("Orders", 1, "Customer");

    ASSERT_NE(Node("Order"), nullptr);
    EXPECT_EQ(ParentKey("Order"), "Orders");
    EXPECT_EQ(ParentKey("Orders"), "Customer");
    EXPECT_EQ(TreeNodes::Key(window->Nodes->Selected()), "Order");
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
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(output)) {
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    for (const char* module : {"Customer.cls", "Customers.cls", "Order.cls", "Orders.cls"}) {
        EXPECT_TRUE(files.contains(module)) << module;
    }
    EXPECT_EQ(ToText(VbModuleChecker().CheckRun(files)), "");

    window->Project->FullPath = (folder.Path() / "Road.jov").string();
    ASSERT_TRUE(window->FileManagement->SaveProject(*window->Project, *window->Classes, false, false));
    const std::string saved = ReadBytes(folder.Path() / "Road.jov");
    const std::string sample = ReadBytes(fs::path(HALVEK_SAMPLES) / "Orders.jov");
    for (const std::string name : {"Customer", "Order"}) {
        const std::string section = ClassSection(saved, name);
        if (std::getenv("HALVEK_UPDATE_FIXTURES") != nullptr) {
            std::ofstream(Expected / name, std::ios::binary) << section;
        }
        EXPECT_EQ(section, ReadBytes(Expected / name)) << name;
        EXPECT_EQ(ClassSection(sample, name), section) << name << " in the sample project";
    }
}

} // namespace

/*
 * Tests MOXProject: the DataSource kind derived from the connection string's provider, when its
 * three notifications fire, which fields Clear resets and which it keeps, and the class collection
 * name registry it creates on demand. RecordedProject attaches a listener for each notification
 * and appends one string per call to events. Tests then compare the exact order of notifications.
 */
#include "MOXProject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records every notification of a project in the order raised.
struct RecordedProject {
    MOXProject project;
    std::vector<std::string> events;

    // The listeners capture this, so a RecordedProject is used where it was built; a copy would
    // still write into the original's events.
    RecordedProject() {
        project.ProjectNameChanged.AddListener(
            [this](const std::string& name) { events.push_back("name:" + name); });
        project.ProjectConnectionChanged.AddListener(
            [this](const std::string& text) { events.push_back("connection:" + text); });
        project.ProjectModified.AddListener([this] { events.push_back("modified"); });
    }
};

using Events = std::vector<std::string>;

TEST(MOXProjectTest, TheConnectionStringsProviderGivesTheDataSourceKind) {
    const struct {
        std::string ConnectionString;
        std::int32_t Expected; // starting from kind 2
    } cases[] = {
        {"PROVIDER=MSDASQL;DSN=Orders;", 0},
        {"PROVIDER=SQLOLEDB;Data Source=srv;", 1},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\db.mdb;", 2},
        {"PROVIDER=sqloledb;Data Source=srv;", 2},
        {"PROVIDER=MSDASQL.1;DSN=Orders;", 2},
        {"PROVIDER=SQLOLEDB;X=Microsoft.Jet.OLEDB.4.0;", 1},
        {"X=Microsoft.Jet.OLEDB.4.0;PROVIDER=SQLOLEDB;", 1},
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;X=MSDASQL;", 2},
        {"DSN=Orders", 2},
        {"", 2},
    };
    for (const auto& c : cases) {
        MOXProject project;
        // The Jet string first puts the kind at 2, so a case that picks no kind shows 2. By the
        // table, a lowercase "sqloledb" or "MSDASQL.1" also gives 2, and only the value after
        // PROVIDER= decides, wherever it stands.
        project.SetConnectionString("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;");
        project.SetConnectionString(c.ConnectionString);
        EXPECT_EQ(project.DataSource(), c.Expected) << c.ConnectionString;
        // The string is kept exactly as given, even when it picks no kind.
        EXPECT_EQ(project.ConnectionString(), c.ConnectionString);
    }
}

TEST(MOXProjectTest, SettersRaiseOnlyOnChange) {
    RecordedProject p;
    p.project.SetConnectionString("PROVIDER=MSDASQL;DSN=A;");
    p.project.SetConnectionString("PROVIDER=MSDASQL;DSN=A;");
    p.project.SetConnectionString("");
    p.project.SetProjectName("Orders");
    p.project.SetProjectName("Orders");
    p.project.SetProjectName("ORDERS");
    p.project.SetModified(true);
    p.project.SetModified(true);
    p.project.SetModified(false);
    // Repeated values raise nothing, and "ORDERS" raises, so names are compared with case.
    // "modified" is recorded only once: for the first SetModified(true), not for the repeat or for
    // SetModified(false).
    EXPECT_EQ(p.events, (Events{"connection:PROVIDER=MSDASQL;DSN=A;", "connection:", "name:Orders",
                                "name:ORDERS", "modified"}));
    EXPECT_FALSE(p.project.Modified());
    // Setting the connection string to "" leaves the kind at 0 from the MSDASQL string.
    EXPECT_EQ(p.project.DataSource(), 0);
}

TEST(MOXProjectTest, ClearResetsItsFieldsRaisesTheThreeEventsAndKeepsTheRest) {
    RecordedProject p;
    MOXProject& project = p.project;
    project.SetConnectionString("PROVIDER=SQLOLEDB;Server=s;");
    project.SetProjectName("Orders");
    project.SetModified(true);
    project.Author = "Ann";
    project.VBProjectName = "OrdersLib";
    project.WrapClasses = true;
    project.UseTransactions = true;
    project.OutputPath = "/out";
    project.PrefixString = "str";
    project.VBVersion = -1;
    project.MTSEnabled = true;
    project.LogTransactions = true;
    project.TempFileName = "/tmp/auto.jov";
    project.AutosaveCurrentInterval = 3;
    auto oldNames = project.ClassCollectionNames();
    oldNames->Add("Customer", "Customer");
    // Events from the setup are dropped, so only Clear's notifications are checked.
    p.events.clear();

    project.Clear();
    // Clear raises name, connection and modified in that order, even though Modified ends false.
    EXPECT_EQ(p.events, (Events{"name:", "connection:", "modified"}));
    EXPECT_EQ(project.ConnectionString(), "");
    EXPECT_EQ(project.ProjectName(), "");
    EXPECT_FALSE(project.Modified());
    EXPECT_EQ(project.Author, "");
    EXPECT_EQ(project.VBProjectName, "");
    EXPECT_FALSE(project.WrapClasses || project.UseTransactions);
    // Clear turns AutosaveProject on with interval 5; a fresh project starts with it off.
    EXPECT_TRUE(project.AutosaveProject);
    EXPECT_EQ(project.AutosaveProjectInterval, 5);
    // Clear replaces the registry with a new empty one, so the old one keeps its "Customer" entry.
    EXPECT_NE(project.ClassCollectionNames(), oldNames);
    EXPECT_EQ(project.ClassCollectionNames()->Count(), 0);

    // The kind stays 1 from the SQLOLEDB string although Clear empties the connection string. The
    // fields checked below are also left alone.
    EXPECT_EQ(project.DataSource(), 1);
    EXPECT_EQ(project.OutputPath, "/out");
    EXPECT_EQ(project.PrefixString, "str");
    EXPECT_EQ(project.VBVersion, -1);
    EXPECT_TRUE(project.MTSEnabled && project.LogTransactions);
    EXPECT_EQ(project.TempFileName, "/tmp/auto.jov");
    EXPECT_EQ(project.AutosaveCurrentInterval, 3);
}

TEST(MOXProjectTest, ClearOnAFreshProjectStillRaisesTheThreeEvents) {
    RecordedProject p;
    EXPECT_FALSE(p.project.AutosaveProject);
    p.project.Clear();
    EXPECT_EQ(p.events, (Events{"name:", "connection:", "modified"}));
    EXPECT_TRUE(p.project.AutosaveProject);
}

TEST(MOXProjectTest, TheNameRegistryIsCreatedOnceAndTakenAsGiven) {
    MOXProject project;
    auto names = project.ClassCollectionNames();
    // The registry is created on the first call, and later calls return the same object.
    EXPECT_EQ(project.ClassCollectionNames(), names);
    auto given = std::make_shared<MOXClassCollectionNames>();
    project.SetClassCollectionNames(given);
    EXPECT_EQ(project.ClassCollectionNames(), given);
}

} // namespace

/*
 * Runs one golden-file test per lookup fixture folder and database: the fixture's schema script is
 * executed on a fresh database, a class with one Long property RegionRef is built, and the field
 * properties form is opened on its lookup settings. The test picks the table named in the folder's
 * table file, then writes the form's table, join items, join field, column rows and every box as
 * text and compares that with the expected file for that database.
 */
#include "DataSourceConnection.h"
#include "FixtureFiles.h"
#include "Fixtures.h"
#include "JOVClass.h"
#include "RecordingUserInterface.h"
#include "TestDatabases.h"
#include "frmFieldProperties.h"

#include <gtest/gtest.h>

#include "AsciiCase.h"
#include <algorithm>
#include <filesystem>
#include <sstream>

// Every folder under tests/fixtures/lookups is one lookup table picked on the
// "&Lookup Settings" tab: its schema script per database, the file "table"
// with the table's name (found in the table list without regard to case),
// and expected/<db> with the lists the tab shows afterwards and the boxes
// shown on the way, a golden file.
namespace {

namespace fs = std::filesystem;
using FixtureFiles::DatabaseCase;
using FixtureFiles::Script;

const fs::path Fixtures = FixturePath("lookups");

// Drops only trailing CR and LF, so a final newline in the table file does not stop the match;
// characters inside the name stay.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Each line starts with a fixed tag, and a join item's image follows in parentheses only when it
// has one; any change to this format changes every golden file. The at calls throw when a combo's
// ListIndex points at no item.
std::string Describe(const frmFieldProperties& form, const RecordingUserInterface& ui) {
    std::ostringstream out;
    out << "table: " << form.cmbTable.Items.at(form.cmbTable.ListIndex).Text << "\n";
    for (const FormComboItem& item : form.cmbField.Items) {
        out << "join item: " << item.Text << (item.Image.empty() ? "" : " (" + item.Image + ")") << "\n";
    }
    out << "join: " << form.cmbField.Items.at(form.cmbField.ListIndex).Text << "\n";
    out << "columns " << (form.lstFields.Enabled ? "enabled" : "disabled") << "\n";
    for (const LookupRow& row : form.lstFields.Rows) {
        out << "column: " << row.Text << " | " << row.FieldName << " | " << row.Tag
            << (row.Checked ? " | ticked" : "") << "\n";
    }
    for (const MessageBoxRequest& box : ui.Boxes) {
        out << "box: " << box.Title << ": " << box.Text << "\n";
    }
    return out.str();
}

class LookupCase : public testing::TestWithParam<DatabaseCase> {
protected:
    LookupCase() : database(GetParam().Database) {
        // The connection must be open before the schema statements run through it, one statement
        // at a time.
        connection.Open(database.ConnectionString());
        for (const std::string& statement :
             FixtureFiles::Statements(FileBytes(Folder() / (Script(GetParam().Database) + ".sql")))) {
            connection.Connection().Execute(statement);
        }
        // The property is registered under RegionRef in both the class's property list and its
        // member list, and only then given its names and type.
        Class->MOXProperties()->AddExisting(property, "RegionRef");
        property->PropertyName = property->FieldName = "RegionRef";
        property->DataType = "Long";
        Class->MOXMembers()->Add("RegionRef", "RegionRef");
    }

    fs::path Folder() const { return Fixtures / GetParam().Name; }

    RecordingUserInterface ui;
    ProgramContext context{ui};
    TestDatabases::AnyDatabase database;
    DataSourceConnection connection{context};
    std::shared_ptr<JOVClass> Class = std::make_shared<JOVClass>(context);
    std::shared_ptr<MOXProperty> property = std::make_shared<MOXProperty>();
};

TEST_P(LookupCase, ShowsTheTablesJoinItemsAndColumns) {
    frmFieldProperties form(context, connection);
    form.Field = property;
    form.Class = Class;
    form.EditLookups = true;
    form.Form_Load();
    const std::string table = Trimmed(FileBytes(Folder() / "table"));
    const auto item = std::ranges::find_if(
        form.cmbTable.Items, [&](const FormComboItem& i) { return AsciiCase::Equal(i.Text, table); });
    ASSERT_NE(item, form.cmbTable.Items.end()) << table;
    // ListIndex is set to the match's position and cmbTable_Click is then called by hand, as a
    // user's pick would.
    form.cmbTable.ListIndex = static_cast<int>(item - form.cmbTable.Items.begin());
    form.cmbTable_Click();

    const std::string actual = Describe(form, ui);
    const fs::path expected = Folder() / "expected" / Script(GetParam().Database);
    ExpectGolden(actual, expected);
}

// DatabaseCases yields one case per fixture folder and database, each named by TestName.
INSTANTIATE_TEST_SUITE_P(Lookups, LookupCase, testing::ValuesIn(FixtureFiles::DatabaseCases(Fixtures)),
                         [](const auto& info) { return FixtureFiles::TestName(info.param); });

} // namespace

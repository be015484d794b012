/*
 * Runs the class editor's load for each dotted table of each database kind and checks that it
 * either makes a class from the dragged table or ends after a single box. Each table gets its own
 * recording interface, project, class list and connection, while the database is shared by all
 * tables of one kind. Form_Load's result must match whether the table is expected to be reached.
 */
#include "DataSourceConnection.h"
#include "DottedTables.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"
#include "TestDatabases.h"
#include "frmAddEditClass.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestDatabases::Kind;

// The class editor opened by a drop of a listed table: it reads the table
// that was dragged, or says why it cannot and closes before it makes a class.
TEST(DroppedTable, MakesTheClassFromTheDraggedTableOrSaysWhyNot) {
    for (const Kind kind : {Kind::SQLite, Kind::PostgreSQL}) {
        SCOPED_TRACE(testing::PrintToString(kind));
        TestDatabases::AnyDatabase database(kind);
        for (const DottedTable& table : DottedTables(kind)) {
            SCOPED_TRACE(table.Text);
            RecordingUserInterface ui;
            ProgramContext context{ui};
            context.Project = std::make_shared<MOXProject>();
            context.Classes = std::make_shared<JOVClasses>(context);
            DataSourceConnection connection{context};
            connection.Open(database.ConnectionString());
            // The tables are created only once per kind, on its first table, because the database
            // outlives the inner loop and later tables reuse it.
            if (table.Text == DottedTables(kind).front().Text) {
                for (const std::string& statement : DottedTableStatements(kind)) {
                    connection.Connection().Execute(statement);
                }
            }
            frmAddEditClass editor{context, connection};
            editor.FormMode = 0;
            editor.TableName = table.TableName;
            editor.DraggedTable = {.Schema = table.Schema, .Name = table.Name};
            // Form_Load returning true means the dialog stays up, so it must equal the table's
            // Reached flag.
            ASSERT_EQ(editor.Form_Load(), table.Reached);
            if (table.Reached) {
                // The class name made from "sales.invoice" is cleaned, with its own box.
                for (const MessageBoxRequest& box : ui.Boxes) {
                    EXPECT_EQ(box.Title, "Invalid Name Detected");
                }
                // A reached table must give a property whose field name is the table's expected
                // column.
                const auto& properties = *editor.CurrentClass->MOXProperties();
                EXPECT_TRUE(std::ranges::any_of(
                    properties, [&](const auto& property) { return property->FieldName == table.Column; }));
                // Skips the checks for a refused table, which apply only when the load ends the
                // dialog.
                continue;
            }
            EXPECT_TRUE(editor.Unloaded());
            // A refused table ends the load with exactly one information box and no other prompt.
            ASSERT_EQ(ui.Boxes.size(), 1u);
            EXPECT_EQ(ui.Boxes[0].Title, "Invalid Table Name");
            EXPECT_EQ(ui.Boxes[0].Text,
                      "The table " + table.InSql + " cannot be used because its name in a class, '" +
                          table.TableName +
                          "', names another table or none in the generated code. Rename the table in the "
                          "datasource to make a class from it.");
            EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Information);
            EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::OK);
        }
    }
}

} // namespace

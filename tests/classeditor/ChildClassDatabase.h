#pragma once

#include "DataSourceConnection.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "ProgramContext.h"
#include "RecordingUserInterface.h"
#include "TestDatabases.h"
#include "frmAddEditClass.h"

#include <memory>

// Two tables of a SQLite database without a foreign key between them, and a
// project whose class "Customer" is made from Customers: the class editor
// adds the child class on Orders below it. The columns that join the two
// are named differently on each side.
struct ChildClassDatabase {
    ChildClassDatabase() {
        context.Project = std::make_shared<MOXProject>();
        context.Classes = std::make_shared<JOVClasses>(context);
        connection.Open(database.ConnectionString());
        connection.Connection().Execute(
            "CREATE TABLE Customers (CustomerID INTEGER PRIMARY KEY, Region TEXT, Code INTEGER, Name TEXT)");
        connection.Connection().Execute(
            "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, CustomerID INTEGER, "
            "CustRegion TEXT, CustCode INTEGER)");
        auto parent = std::make_shared<JOVClass>(context);
        parent->ClassName = "Customer";
        parent->TableName = "Customers";
        context.Classes->AddExisting(parent, "Customer");
    }

    // Asks the editor to add the class on Orders below Customer.
    static void AddOrder(frmAddEditClass& editor) {
        editor.FormMode = 0;
        editor.TableName = "Orders";
        editor.ParentClassName = "Customer";
    }

    TestDatabases::SqliteDatabase database;
    RecordingUserInterface ui;
    ProgramContext context{ui};
    DataSourceConnection connection{context};
};

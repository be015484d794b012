#pragma once

#include "DataSourceConnection.h"
#include "JOVClass.h"
#include "MOXProperty.h"
#include "ProgramContext.h"
#include "RecordingUserInterface.h"
#include "TestDatabases.h"

#include <memory>
#include <string>
#include <vector>

// A class "Product" of the table Products with its field properties, every
// member name registered as the class editor registers them:
// - ProductID: Long, the identity column, readable and writeable;
// - ProductName: String, readable and writeable, at most 40 characters with
//   the truncation message;
// - UnitPrice (field "Unit Price"): Currency, the default property, its
//   column nullable, formatted on Get with "Currency", a lookup into
//   PriceBands with one lookup field BandName;
// - Notes: of the type "Memo", which no type item shows;
// - the method Retrieve.
// The program's connection is open on a SQLite database that holds the
// tables Products and PriceBands (BandID the identity column, Name,
// BandCode).
struct FieldPropertiesUnderTest {
    FieldPropertiesUnderTest();

    std::shared_ptr<MOXProperty> Property(const std::string& name) const;
    std::vector<std::string> PropertyNames() const;
    std::vector<std::string> MemberNames() const;
    std::vector<std::string> BoxTitles() const;

    RecordingUserInterface ui;
    ProgramContext context{ui};
    TestDatabases::SqliteDatabase database;
    DataSourceConnection connection{context};
    std::shared_ptr<JOVClass> Class;
};

#pragma once

#include "TestDatabases.h"

#include <string>
#include <vector>

// Tables whose names hold a full stop or a blank, beside the tables that
// their listed names, read as a class reads its table name, would reach.

// One table as the tables list shows it and a drop takes it.
struct DottedTable {
    std::string Text;      // the list's text (model text)
    std::string TableName; // the class's table name, the item's tag
    std::string Schema;    // the catalogue's schema; empty for the default one
    std::string Name;      // the catalogue's name
    std::string InSql;     // the table as SQL names it
    std::string Column;    // the table's one column
    bool Reached;          // TableName reaches this very table
};

inline std::vector<std::string> DottedTableStatements(TestDatabases::Kind kind) {
    if (kind == TestDatabases::Kind::SQLite) {
        return {"CREATE TABLE \"main.shadow\" (sid INTEGER)",
                "CREATE TABLE shadow (plain_id INTEGER PRIMARY KEY)",
                "CREATE TABLE \"dotted.table\" (dot_id INTEGER)"};
    }
    return {"CREATE SCHEMA sales", "CREATE TABLE sales.invoice (invoice_id INTEGER PRIMARY KEY)",
            "CREATE TABLE public.\"sales.invoice\" (public_id INTEGER)",
            "CREATE TABLE public.\"dotted.table\" (dot_id INTEGER)",
            "CREATE TABLE sales.\"Invoice Items\" (item_id INTEGER)"};
}

inline std::vector<DottedTable> DottedTables(TestDatabases::Kind kind) {
    if (kind == TestDatabases::Kind::SQLite) {
        return {{"dotted.table", "dotted.table", "", "dotted.table", "\"dotted.table\"", "dot_id", false},
                {"main.shadow", "main.shadow", "", "main.shadow", "\"main.shadow\"", "sid", false},
                {"shadow", "shadow", "", "shadow", "shadow", "plain_id", true}};
    }
    return {
        {"\"sales.invoice\"", "sales.invoice", "", "sales.invoice", "\"sales.invoice\"", "public_id", false},
        {"dotted.table", "dotted.table", "", "dotted.table", "\"dotted.table\"", "dot_id", false},
        {"sales.Invoice Items", "sales.Invoice Items", "sales", "Invoice Items", "sales.\"Invoice Items\"",
         "item_id", false},
        {"sales.invoice", "sales.invoice", "sales", "invoice", "sales.invoice", "invoice_id", true}};
}

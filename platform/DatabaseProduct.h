#pragma once

// The database product that a connection string reaches, as far as the
// program needs to know it to write SQL names for it.
enum class DatabaseProduct {
    Unknown, // a data source name or driver that this machine does not list, or another product
    SqlServer,
    PostgreSQL,
    SQLite,
};

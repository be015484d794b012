#pragma once

#include <string>

// Plain ODBC's short calls from one thread, each a connect, one INSERT of a
// row into OrderLines on autocommit and a disconnect, sending beside it what
// session asks (OdbcInsertFloor.h): on one connection handle, in an
// environment of the thread's own, or of the process's when the driver
// manager pools (the pool hands a session to a connect in any environment, so
// one that ends with its thread would free the driver's environment under its
// sessions). The first failure's text, or empty.
std::string PlainOdbcCalls(const std::string& connectionString, int calls, int session);

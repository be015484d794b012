#pragma once

#include "ConnectionFields.h"

#include <string>

// The connection string of a data source as the connection dialog composes
// it from its fields and reads it back into them. Pairs are "key=value;"; a
// value holding ";" or beginning with a quote is written in double quotes
// with an inner double quote doubled, and read back whole.

// The string for the selected provider and connection way. Raises error 91
// when a list it reads has no selection.
std::string ComposeConnectionString(const ConnectionFields& fields);

// Reads a string into the fields: provider and page, list selections, boxes
// and connection way. Keys compare in upper case, list entries exactly;
// unknown keys, providers, DSNs and drivers are passed over. The login
// passwords and "Integrated Security" are not read back.
void LoadConnectionString(ConnectionFields& fields, const std::string& connectionString);

#pragma once

#include "JOVClass.h"
#include "ProgramContext.h"

#include <memory>
#include <optional>
#include <string>

// Classes of the size the benchmarks measure.

// A property made from a field; a String field has a maximum length.
void AddField(JOVClass& Class, const std::string& name, const std::string& type, bool identity);

// "Table<number>" on the table "Table<number>s": an identity ID, fields of
// every type up to `fields`, a primary and an identity key, a collection and
// the built-in data methods. With a parent number it is that class's child,
// related through its ParentID.
std::shared_ptr<JOVClass> MakeClass(const ProgramContext& context, int number, int fields,
                                    std::optional<int> parent = std::nullopt);

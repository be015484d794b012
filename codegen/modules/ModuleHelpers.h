#pragma once

#include "JOVClass.h"

#include <functional>
#include <memory>
#include <string>

// What the SELECT builder, the collection module and its RetrieveRelated
// share: the bracket rule of names, the properties that map a column, and the
// key under which an item enters the collection.

// A SELECT text longer than this is written as continuation lines.
inline constexpr std::size_t LongestSelectLine = 425;

// Whether a table, field or column name must stand in square brackets: it
// holds a blank or begins with a digit.
bool NeedsBrackets(const std::string& name);
// A table, field or column name as a statement writes it.
std::string Bracketed(const std::string& name);
// Every read or write of a field of the open row: Shorthand followed by the
// name ("!" inside "With adoRS"), or, for a name with a full stop, a blank or
// a leading digit, adoRS(`<Field>`). The backticks stand for the generated
// double quotes.
std::string RecordsetField(const std::string& FieldName, const std::string& Shorthand = "!");

// The first property of the class, in list order, whose FieldName equals the
// field name exactly; null when none does.
std::shared_ptr<MOXProperty> FirstPropertyForField(const std::string& FieldName, const JOVClass& Class);

// A collection key from pieces: with RetrieveByIdentityCol one identity piece
// for the first property that maps each identity-key column, otherwise with
// RetrieveByPrimaryKey one primary piece for each property that maps each
// primary-key column, joined by " & ". Empty when no piece was made.
std::string CollectionKeyExpression(
    const JOVClass& Class,
    const std::function<std::string(const MOXColumn& Column, const MOXProperty& Property)>& IdentityPiece,
    const std::function<std::string(const MOXProperty& Property)>& PrimaryPiece);

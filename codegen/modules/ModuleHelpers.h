#pragma once

#include "JOVClass.h"

#include <functional>
#include <memory>
#include <string>

// What the SELECT builder, the collection module and its RetrieveRelated
// share: the bracket rule of directive names, the properties that map a
// column, and the key under which an item enters the collection.

// A SELECT text longer than this is written as continuation lines.
inline constexpr std::size_t LongestSelectLine = 425;

// Whether a column name in a directive stands in square brackets, which the
// executor removes: it holds a blank or begins with a digit.
bool NeedsBrackets(const std::string& name);
std::string Bracketed(const std::string& name);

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

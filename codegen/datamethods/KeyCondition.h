#pragma once

#include "JOVClass.h"

class CodeGeneration;

#include <cstdint>
#include <memory>
#include <string>

// The key condition of the methods that find one row by their arguments
// (Retrieve, Delete): the text after WHERE, with backticks for the double
// quotes of the generated code.

// The key types of MOXKeys.
inline constexpr std::int32_t PrimaryKeyType = 0;
inline constexpr std::int32_t IdentityKeyType = 1;

// The key column an argument stands for: the first column, in key and column
// order, of the class's keys of the type whose ColumnName is the argument's;
// null when none is.
std::shared_ptr<MOXColumn> ArgumentKeyColumn(const JOVClass& Class, std::int32_t KeyType,
                                             const MOXParameter& Argument);

// A column of the class's own table, under its alias a.
std::string ColumnReference(const CodeGeneration& generator, const std::string& column);

// The segment a key column adds for the variable: an identity column ends in
// a blank, a primary-key column in " AND ". A String or Date value has its
// single quotes doubled by the generated Replace, whose arguments after the
// first are joined by ReplaceJoint.
std::string ConditionSegment(const CodeGeneration& generator, const MOXColumn& Column, bool Identity,
                             const std::string& Variable, const std::string& ReplaceJoint);

// The condition without the joint its last segment ends with.
std::string TrimmedCondition(std::string condition);

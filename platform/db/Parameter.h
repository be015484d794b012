#pragma once

// A stored procedure's parameters: their ADO data type numbers, directions and
// values.

#include "db/Recordset.h"

#include <string>

namespace db {

// Data types of parameters, numbered as the directive documents and the
// stored-procedure records number them.
namespace AdoType {
inline constexpr int Empty = 0;
inline constexpr int SmallInt = 2;
inline constexpr int Integer = 3;
inline constexpr int Single = 4;
inline constexpr int Double = 5;
inline constexpr int Currency = 6;
inline constexpr int Date = 7;
inline constexpr int BSTR = 8;
inline constexpr int Boolean = 11;
inline constexpr int Decimal = 14;
inline constexpr int TinyInt = 16;
inline constexpr int UnsignedTinyInt = 17;
inline constexpr int UnsignedSmallInt = 18;
inline constexpr int UnsignedInt = 19;
inline constexpr int BigInt = 20;
inline constexpr int UnsignedBigInt = 21;
inline constexpr int GUID = 72;
inline constexpr int Binary = 128;
inline constexpr int Char = 129;
inline constexpr int WChar = 130;
inline constexpr int Numeric = 131;
inline constexpr int DBDate = 133;
inline constexpr int DBTime = 134;
inline constexpr int DBTimeStamp = 135;
inline constexpr int VarChar = 200;
inline constexpr int LongVarChar = 201;
inline constexpr int VarWChar = 202;
inline constexpr int LongVarWChar = 203;
inline constexpr int VarBinary = 204;
inline constexpr int LongVarBinary = 205;
} // namespace AdoType

// Directions, numbered as the data-access layer of the design numbers them.
enum class ParameterDirection { Input = 1, Output = 2, InputOutput = 3, ReturnValue = 4 };

// One parameter of a stored-procedure call. Values cross as text and the
// driver converts them to and from the parameter's type; after the call,
// Value holds what the procedure left in an output, input/output or return
// parameter.
struct Parameter {
    std::string Name;
    int Type = AdoType::Empty;
    ParameterDirection Direction = ParameterDirection::Input;
    long Size = 0; // characters or bytes; 0 lets the layer choose
    unsigned char Precision = 0;
    unsigned char NumericScale = 0;
    DbValue Value;
};

} // namespace db

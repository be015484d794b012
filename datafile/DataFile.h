#pragma once

#include <string_view>

// The fixed texts of the project data file.
namespace DataFile {

// The whole first line of every data file.
inline constexpr std::string_view HeaderLine = "Verimond Professional 2000 Data File";
// Between a key and its value on a key line: the character with code 2.
inline constexpr std::string_view KeySeparator = "\x02";
inline constexpr std::string_view LineEnd = "\r\n";

} // namespace DataFile

// Numbers of the errors that reading and writing a data file raise.
namespace DataFileErrors {
inline constexpr long ObjectNotSet = 91;
inline constexpr long InputPastEndOfFile = 62;
inline constexpr long InvalidFileFormat = 321;
inline constexpr long InvalidPropertyValue = 380;
} // namespace DataFileErrors

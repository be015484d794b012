#pragma once

#include "VbError.h"

#include <filesystem>
#include <string>

// Errors of the file system and of memory, numbered as the language numbers
// them, so that the error report can tell them apart.
namespace FileErrors {

inline constexpr long OutOfMemory = 7;
inline constexpr long InternalError = 51;
inline constexpr long FileNotFound = 53;
inline constexpr long DeviceIOError = 57;
inline constexpr long DiskFull = 61;
inline constexpr long PermissionDenied = 70;
inline constexpr long PathFileAccessError = 75;

// The error for a failed call that set errno: the language's number and
// description, then what failed, then the system's own words for the cause;
// LastDllError holds errno. `what` is model text.
VbError FromErrno(int errorNumber, const std::string& what);

// The language's number and description for an errno.
long NumberOf(int errorNumber);
std::string DescriptionOf(long number);

// A path as model text, for messages: paths are the file system's UTF-8
// bytes, messages Windows-1252 text.
std::string PathText(const std::filesystem::path& path);

} // namespace FileErrors

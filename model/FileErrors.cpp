/*
 * Turns errno values into the language's error numbers and descriptions, and builds the VbError
 * for a failed call. NumberOf picks the number, DescriptionOf gives its text, and FromErrno joins
 * both with the caller's text and the system's own words, converted from UTF-8 to model text.
 */
#include "FileErrors.h"

#include "TextEncoding.h"

#include <cerrno>
#include <cstring>

namespace FileErrors {

// Several errno values share one number: EACCES, EPERM and EROFS all give 70. Any errno not
// listed, 0 included, gives 75.
long NumberOf(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return PermissionDenied;
    case EIO:
        return DeviceIOError;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    case ENOMEM:
        return OutOfMemory;
    default:
        return PathFileAccessError;
    }
}

// Any number without a case of its own, 75 included, gets the Path/File access text.
std::string DescriptionOf(long number) {
    switch (number) {
    case OutOfMemory:
        return "Out of memory";
    case InternalError:
        return "Internal error";
    case FileNotFound:
        return "File not found";
    case DeviceIOError:
        return "Device I/O error";
    case DiskFull:
        return "Disk full";
    case PermissionDenied:
        return "Permission denied";
    default:
        return "Path/File access error";
    }
}

// The system's words may be translated, and so hold UTF-8.
VbError FromErrno(int errorNumber, const std::string& what) {
    const long number = NumberOf(errorNumber);
    VbError error(number, DescriptionOf(number) + ": " + what + " (" +
                              Utf8ToWin1252(std::strerror(errorNumber)).Text + ")");
    error.LastDllError = errorNumber;
    return error;
}

std::string PathText(const std::filesystem::path& path) {
    return Utf8ToWin1252(path.native()).Text;
}

} // namespace FileErrors

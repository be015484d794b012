/*
 * Answers whether a word is reserved by upper-casing it and searching a constant, alphabetically
 * sorted table. The table is checked for order when the program is built.
 */
#include "ReservedWords.h"

#include "AsciiCase.h"

#include <algorithm>
#include <array>

namespace {

// The words the compiler takes as keywords wherever they stand, in capitals
// and sorted: the typed-name cleaner's 68, ATTRIBUTE, and the statements,
// types and conversions that list lacks.
// clang-format off
constexpr std::array VbReservedWords = std::to_array<std::string_view>({
    "ADDRESSOF", "AND", "ANY", "AS", "ATTRIBUTE", "BINARY", "BOOLEAN", "BYREF", "BYTE", "BYVAL", "CALL", "CASE",
    "CBOOL", "CBYTE", "CCUR", "CDATE", "CDBL", "CDEC", "CINT", "CLNG", "CLOSE", "CONST", "CSNG", "CSTR",
    "CURRENCY", "CURSOR", "CVAR", "CVERR", "DATE", "DATETIME", "DEBUG", "DECIMAL", "DECLARE", "DEFBOOL",
    "DEFBYTE", "DEFCUR", "DEFDATE", "DEFDBL", "DEFDEC", "DEFINT", "DEFLNG", "DEFOBJ", "DEFSNG", "DEFSTR",
    "DEFVAR", "DIM", "DO", "DOUBLE", "EACH", "ELSE", "ELSEIF", "EMPTY", "END", "ENDIF", "ENUM", "EQV", "ERASE",
    "ERROR", "EVENT", "EXIT", "FALSE", "FOR", "FORMAT", "FRIEND", "FUNCTION", "GET", "GLOBAL", "GOSUB", "GOTO",
    "IF", "IMP", "IMPLEMENTS", "IN", "INPUT", "INTEGER", "IS", "LEN", "LET", "LIKE", "LOCK", "LONG", "LOOP",
    "LSET", "ME", "MID", "MOD", "NEW", "NEXT", "NOT", "NOTHING", "NULL", "OBJECT", "ON", "OPEN", "OPTION",
    "OPTIONAL", "OR", "PARAMARRAY", "PRESERVE", "PRINT", "PRIVATE", "PROPERTY", "PUBLIC", "PUT", "RAISEEVENT",
    "REDIM", "REM", "RESUME", "RETURN", "RSET", "SCALE", "SEEK", "SELECT", "SET", "SINGLE", "STATIC", "STEP",
    "STOP", "STRING", "SUB", "THEN", "TIME", "TO", "TRUE", "TYPE", "TYPEOF", "UNLOCK", "UNTIL", "VARCHAR",
    "VARIANT", "WEND", "WHILE", "WITH", "WITHEVENTS", "WRITE", "XOR",
});
// clang-format on

static_assert(std::ranges::is_sorted(VbReservedWords));

} // namespace

// Letter case is ignored: "Dim", "dim" and "DIM" all become "DIM" and are found. The empty text is
// in no row and answers false.
bool IsReservedWord(std::string_view Text) {
    // binary_search only works on a table sorted by the same ordering that string_view comparison
    // uses. The static_assert enforces this at compile time, so a word inserted out of order stops
    // the build rather than silently never matching.
    return std::ranges::binary_search(VbReservedWords, std::string_view(AsciiCase::ToUpper(Text)));
}

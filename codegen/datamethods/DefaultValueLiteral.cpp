/*
 * Maps a VB type name to the literal of its empty value; the comparison is exact, so an unlisted
 * type or one in another case falls through to "Object".
 */
#include "CodeGeneration.h"
#include "Globals.h"

std::string CodeGeneration::DefaultValueLiteral(const std::string& DataType) {
    if (DataType == "String") {
        // The backticks become quotes, so this returns the empty-string literal.
        return Globals::RestoreQuotes("``");
    }
    if (DataType == "Boolean") {
        return "False";
    }
    if (DataType == "Long" || DataType == "Integer" || DataType == "Byte" || DataType == "Single" ||
        DataType == "Double" || DataType == "Currency") {
        return "0";
    }
    if (DataType == "Date") {
        return Globals::RestoreQuotes("`12:00:00AM`");
    }
    if (DataType == "Variant") {
        return "Null";
    }
    // Callers write their object handling for this result.
    return "Object";
}

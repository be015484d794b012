/*
 * Builds each argument's text with Piece, then orders the pieces by Index by scanning the whole
 * list once for every position from 1 to the count. An entry sharing an Index with another is
 * emitted too, in list order.
 */
#include "ArgumentText.h"

namespace {

std::string Piece(const MOXParameter& argument) {
    std::string piece = argument.OptionalIndicator ? "Optional " : "";
    piece += argument.ByValIndicator ? "ByVal " : "ByRef ";
    piece += argument.VariableName;
    if (argument.IsArray) {
        piece += "()";
    }
    piece += " as " + argument.ParameterDataType;
    if (!argument.DefaultValue.empty()) {
        piece += "=" + argument.DefaultValue;
    }
    return piece;
}

} // namespace

std::string ArgumentText(const ParameterList& arguments) {
    std::string text;
    const long count = arguments.Count();
    for (long position = 1; position <= count; ++position) {
        for (const auto& argument : arguments) {
            if (argument->Index == position) {
                text += Piece(*argument) + ", ";
            }
        }
    }
    // Cuts the last ", ". For one ByVal Long argument x, "ByVal x as Long, " becomes "ByVal x as
    // Long"; no matching entry gives an empty string.
    return text.size() > 2 ? text.substr(0, text.size() - 2) : std::string();
}

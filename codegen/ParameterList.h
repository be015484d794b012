#pragma once

#include "Globals.h"

#include <string>

// The parenthesised parameter list of a generated event or procedure, built
// from a list of MOXParameter: the parameters in the order of their Index
// from 1 to the list's count (an Index outside that range is left out, two of
// the same Index both appear in list order), joined by ", ". A double quote
// in a default value stands as a backtick until the whole text passes through
// RestoreQuotes, which turns every backtick into a double quote.
template <class ParameterList> std::string ParenthesisedParameters(const ParameterList& parameters) {
    std::string text;
    for (long index = 1; index <= parameters.Count(); ++index) {
        for (const auto& parameter : parameters) {
            if (parameter->Index != index) {
                continue;
            }
            if (!text.empty()) {
                text += ", ";
            }
            text += parameter->OptionalIndicator ? "Optional " : "";
            text += parameter->ByValIndicator ? "ByVal " : "ByRef ";
            text += parameter->VariableName + (parameter->IsArray ? "()" : "") + " as " +
                    parameter->ParameterDataType;
            if (!parameter->DefaultValue.empty()) {
                std::string value = parameter->DefaultValue;
                for (char& c : value) {
                    c = c == '"' ? '`' : c;
                }
                text += "=" + value;
            }
        }
    }
    return Globals::RestoreQuotes("(" + text + ")");
}

#pragma once

#include "Globals.h"

#include <string>

// Calls `visit` with each parameter of a list of MOXParameter in the order of
// their Index from 1 to the list's count, counted once before the walk: an
// Index outside that range is left out, two of the same Index both come in
// list order.
template <class ParameterList, class Visit>
void ForEachByIndex(const ParameterList& parameters, Visit visit) {
    const long count = parameters.Count();
    for (long index = 1; index <= count; ++index) {
        for (const auto& parameter : parameters) {
            if (parameter->Index == index) {
                visit(*parameter);
            }
        }
    }
}

// The parenthesised parameter list of a generated event or procedure, the
// parameters in index order joined by ", ". A default value is code and is
// written as typed, save that a backtick in it stands for a double quote; the
// names are model text, so their backticks stay backticks even when the line
// they stand on passes through RestoreQuotes.
template <class ParameterList> std::string ParenthesisedParameters(const ParameterList& parameters) {
    std::string text;
    ForEachByIndex(parameters, [&text](const auto& parameter) {
        if (!text.empty()) {
            text += ", ";
        }
        text += parameter.OptionalIndicator ? "Optional " : "";
        text += parameter.ByValIndicator ? "ByVal " : "ByRef ";
        text += Globals::KeepBackticks(parameter.VariableName + (parameter.IsArray ? "()" : "") + " as " +
                                       parameter.ParameterDataType);
        if (!parameter.DefaultValue.empty()) {
            text += "=" + Globals::RestoreQuotes(parameter.DefaultValue);
        }
    });
    return "(" + text + ")";
}

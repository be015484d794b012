#pragma once

#include "MOXOutputs.h"

#include <string>

// Adds generated lines to a list in the four kinds the preview tells apart,
// with the preview colours in force at the moment each line is added. Texts
// are taken by value: a line built for the call moves into the list.
class CodeLines {
public:
    explicit CodeLines(MOXOutputs& list) : list_(&list) {}

    // The line that opens a procedure: bold, header colour, the given icon.
    void Header(std::string text, const std::string& icon);
    // A procedure's closing line ("End Sub", "End Property"); "Option Explicit"
    // has the same look: bold, header colour, no icon unless one is given.
    void Closing(std::string text, const std::string& icon = {});
    // A module header line or an "Attribute" line: bold, hidden-text colour.
    void Hidden(std::string text);
    // A line written in place of a procedure that cannot be written: bold red.
    void Warning(std::string text);
    // Any other line: plain code text, indented by four blanks per level.
    void Body(int indent, std::string text, const std::string& icon = {});
    // A body line whose text carries its own indentation.
    void Body(std::string text) { Body(0, std::move(text)); }

    MOXOutputs& List() const { return *list_; }

private:
    MOXOutputs* list_;
};

// Four blanks per level of indentation.
std::string Indent(int levels);

// The text a generation run writes for a list: every line's text followed by
// CRLF, and one more CRLF after the list.
std::string JoinOutputLines(const MOXOutputs& lines);

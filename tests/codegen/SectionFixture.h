#pragma once

#include "MOXOutputs.h"

#include <string>

// Whole generated sections compared with small expected files under
// tests/fixtures/codegen. A fixture line is a marker column, "|", a blank and
// the generated text. The marker tells the line's kind: empty for a plain code
// line, "H" and the icon for a bold line in the header colour (procedure
// heads, closing lines, "Option Explicit"), "A" for a bold line in the
// hidden-text colour, "W" for a bold red warning, and an icon alone for a
// plain code line that carries one (event declarations).

// The list in fixture form.
std::string RenderLines(const MOXOutputs& lines);

// The fixture's content, read from tests/fixtures/codegen.
std::string ReadFixture(const std::string& name);
// A file's content; a missing file fails the test and reads as empty.
std::string ReadFixtureFile(const std::string& path);

// The text a generation run writes for the lines the fixture holds.
std::string FixtureRunText(const std::string& fixture);

// Expects the list to match the fixture line for line, kinds included, and the
// run's text of the list to be the fixture's text.
void ExpectSection(const MOXOutputs& lines, const std::string& fixtureName);
// The same with the fixture file's full path.
void ExpectSectionFile(const MOXOutputs& lines, const std::string& path);

#pragma once

#include "JOVClasses.h"
#include "MOXOutputs.h"
#include "MOXProject.h"
#include "ProgramContext.h"

#include <filesystem>
#include <string>
#include <vector>

// Whole generated sections compared with small expected files under
// tests/fixtures. A fixture line is a marker column, "|", a blank and
// the generated text. The marker tells the line's kind: empty for a plain code
// line, "H" and the icon for a bold line in the header colour (procedure
// heads, closing lines, "Option Explicit"), "A" for a bold line in the
// hidden-text colour, "W" for a bold red warning, and an icon alone for a
// plain code line that carries one (event declarations).

// The list in fixture form.
std::string RenderLines(const MOXOutputs& lines);

// The text a generation run writes for the lines the fixture holds.
std::string FixtureRunText(const std::string& fixture);

// Expects the list to match the fixture line for line, kinds included, and the
// run's text of the list to be the fixture's text; the fixture is a golden
// file, named under the fixture folder.
void ExpectSection(const MOXOutputs& lines, const std::filesystem::path& fixture);
// The same with the fixture file's full path.
void ExpectSectionFile(const MOXOutputs& lines, const std::filesystem::path& path);
// Expects a case's run warnings to be the golden file's: the warnings followed
// by one line end, the file absent for none.
void ExpectRunWarnings(const std::string& warnings, const std::filesystem::path& path);

// Reads a project file of the fixtures into the project and the classes, as
// opening it in the program does; false when it does not open.
bool OpenFixtureProject(ProgramContext& context, MOXProject& project, JOVClasses& classes,
                        const std::filesystem::path& path);

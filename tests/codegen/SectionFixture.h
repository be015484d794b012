#pragma once

#include "JOVClasses.h"
#include "MOXOutputs.h"
#include "MOXProject.h"
#include "ProgramContext.h"

#include <string>
#include <vector>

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

// Data-driven cases: the sorted names of the case folders under a root; a
// test name made of a case name; whether HALVEK_UPDATE_METHOD_FIXTURES asks
// to write the expected files instead of comparing; the comparison or the
// writing of one expected section, and of a case's run warnings (a file that
// holds them followed by one line end, absent for none).
std::vector<std::string> FixtureCaseNames(const std::string& root);
std::string FixtureTestName(std::string caseName);
bool RefreshingFixtures();
void CheckSectionFile(const MOXOutputs& lines, const std::string& path);
void CheckRunWarnings(const std::string& warnings, const std::string& path);

// Reads a project file of the fixtures into the project and the classes, as
// opening it in the program does; false when it does not open.
bool OpenFixtureProject(ProgramContext& context, MOXProject& project, JOVClasses& classes,
                        const std::string& path);

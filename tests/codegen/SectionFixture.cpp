/*
 * Turns generated output lists into the fixture text described in SectionFixture.h, and back into
 * the text a generation run writes, then compares both with golden files. RenderLines marks each
 * line by its bold flag, colour and icon; FixtureRunText drops the markers to rebuild the CRLF
 * text. ExpectSectionFile checks the rendering and, unless goldens are being rewritten, the joined
 * text as well. OpenFixtureProject loads a project file with its settings kept in a temporary
 * folder.
 */
#include "SectionFixture.h"

#include "CodeLines.h"
#include "Fixtures.h"
#include "MOXFileManagement.h"
#include "QtSettingsStore.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// Markers are padded to this width so the "|" column lines up.
constexpr std::size_t MarkerWidth = 13;
constexpr OleColor WarningColour = 255;

std::string Marker(const MOXOutput& line, const PreviewColours& colours) {
    const std::string icon = line.Icon.empty() ? "" : " " + line.Icon;
    // The first matching case wins, so if two preview colours were equal a bold line would take
    // the earlier marker.
    if (line.Bold && line.ForeColor == colours.PreviewPaneHeaderTextColor) {
        return "H" + icon;
    }
    if (line.Bold && line.ForeColor == colours.PreviewPaneHiddenTextColor) {
        return "A" + icon;
    }
    if (line.Bold && line.ForeColor == WarningColour) {
        return "W" + icon;
    }
    if (!line.Bold && line.ForeColor == colours.PreviewPaneCodeTextColor) {
        return line.Icon;
    }
    // Any other mix of bold and colour is spelled out so that it shows up in the golden diff
    // instead of passing as a kind.
    return "? bold=" + std::to_string(line.Bold) + " colour=" + std::to_string(line.ForeColor) + icon;
}

} // namespace

std::string RenderLines(const MOXOutputs& lines) {
    std::string text;
    for (const auto& line : lines) {
        std::string marker = Marker(*line, lines.Colours());
        // Only pads: a marker longer than 13 is kept whole and pushes its "|" right.
        marker.resize(std::max(marker.size(), MarkerWidth), ' ');
        // An empty line renders as a bare "|", with no trailing blank.
        text += marker + (line->LineText.empty() ? "|" : "| " + line->LineText) + "\n";
    }
    return text;
}

std::string FixtureRunText(const std::string& fixture) {
    std::istringstream lines(fixture);
    std::string line;
    std::string text;
    while (std::getline(lines, line)) {
        // Everything after the first "|" is the text; with no "|", find gives npos and npos + 1
        // wraps to 0, so the whole line is taken.
        std::string generated = line.substr(line.find('|') + 1);
        if (!generated.empty() && generated.front() == ' ') {
            generated.erase(0, 1);
        }
        text += generated + "\r\n";
    }
    // Each line ends in CRLF, and one more CRLF closes the text.
    return text + "\r\n";
}

void ExpectSection(const MOXOutputs& lines, const std::filesystem::path& fixture) {
    ExpectSectionFile(lines, FixturePath(fixture));
}

void ExpectSectionFile(const MOXOutputs& lines, const std::filesystem::path& path) {
    ExpectGolden(RenderLines(lines), path);
    // While goldens are rewritten the fixture was just written from this list, so comparing the
    // text would prove nothing.
    if (!UpdatingGolden()) {
        EXPECT_EQ(JoinOutputLines(lines), FixtureRunText(FixtureBytes(path))) << "fixture " << path;
    }
}

void ExpectRunWarnings(const std::string& warnings, const std::filesystem::path& path) {
    ExpectOptionalGolden(warnings.empty() ? "" : warnings + "\n", path);
}

bool OpenFixtureProject(ProgramContext& context, MOXProject& project, JOVClasses& classes,
                        const std::filesystem::path& path) {
    // The temporary folder and the settings store exist only for this call, so opening a project
    // leaves no settings behind.
    TempFolder temp;
    QtSettingsStore settings{temp.Path() / "config"};
    MOXFileManagement files{context, settings};
    return files.OpenProject(project, classes, path.string());
}

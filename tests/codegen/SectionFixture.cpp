#include "SectionFixture.h"

#include "CodeLines.h"
#include "MOXFileManagement.h"
#include "QtSettingsStore.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr std::size_t MarkerWidth = 13;
constexpr OleColor WarningColour = 255;

std::string Marker(const MOXOutput& line, const PreviewColours& colours) {
    const std::string icon = line.Icon.empty() ? "" : " " + line.Icon;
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
    return "? bold=" + std::to_string(line.Bold) + " colour=" + std::to_string(line.ForeColor) + icon;
}

} // namespace

std::string RenderLines(const MOXOutputs& lines) {
    std::string text;
    for (const auto& line : lines) {
        std::string marker = Marker(*line, lines.Colours());
        marker.resize(std::max(marker.size(), MarkerWidth), ' ');
        text += marker + (line->LineText.empty() ? "|" : "| " + line->LineText) + "\n";
    }
    return text;
}

std::string ReadFixture(const std::string& name) {
    return ReadFixtureFile(std::string(HALVEK_CODEGEN_FIXTURES) + "/" + name);
}

std::string ReadFixtureFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "missing fixture " << path;
        return {};
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string FixtureRunText(const std::string& fixture) {
    std::istringstream lines(fixture);
    std::string line;
    std::string text;
    while (std::getline(lines, line)) {
        std::string generated = line.substr(line.find('|') + 1);
        if (!generated.empty() && generated.front() == ' ') {
            generated.erase(0, 1);
        }
        text += generated + "\r\n";
    }
    return text + "\r\n";
}

void ExpectSection(const MOXOutputs& lines, const std::string& fixtureName) {
    CheckSectionFile(lines, std::string(HALVEK_CODEGEN_FIXTURES) + "/" + fixtureName);
}

void ExpectSectionFile(const MOXOutputs& lines, const std::string& path) {
    const std::string fixture = ReadFixtureFile(path);
    EXPECT_EQ(RenderLines(lines), fixture) << "fixture " << path;
    EXPECT_EQ(JoinOutputLines(lines), FixtureRunText(fixture)) << "fixture " << path;
}

std::vector<std::string> FixtureCaseNames(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string FixtureTestName(std::string caseName) {
    std::replace(caseName.begin(), caseName.end(), '-', '_');
    return caseName;
}

bool RefreshingFixtures() {
    return std::getenv("HALVEK_UPDATE_METHOD_FIXTURES") != nullptr;
}

void CheckSectionFile(const MOXOutputs& lines, const std::string& path) {
    if (RefreshingFixtures()) {
        std::ofstream(path, std::ios::binary) << RenderLines(lines);
    } else {
        ExpectSectionFile(lines, path);
    }
}

void CheckRunWarnings(const std::string& warnings, const std::string& path) {
    if (RefreshingFixtures()) {
        std::filesystem::remove(path);
        if (!warnings.empty()) {
            std::ofstream(path, std::ios::binary) << warnings << "\n";
        }
        return;
    }
    const std::string expected = std::filesystem::exists(path) ? ReadFixtureFile(path) : std::string();
    EXPECT_EQ(warnings, expected.empty() ? "" : expected.substr(0, expected.size() - 1))
        << "fixture " << path;
}

bool OpenFixtureProject(ProgramContext& context, MOXProject& project, JOVClasses& classes,
                        const std::string& path) {
    TempFolder temp;
    QtSettingsStore settings{temp.Path() / "config"};
    MOXFileManagement files{context, settings};
    return files.OpenProject(project, classes, path);
}

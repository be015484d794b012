#include "Fixtures.h"
#include "PreviewBuilders.h"
#include "PreviewProject.h"
#include "SectionFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

// Every case folder under tests/fixtures/preview holds a project file as a
// save writes it (project.jov), the views to build (view: "DisplayItem=<n>"
// lines, in order, and the values a project file does not hold or that
// depend on the machine: FileName, FullPath, TempFileName, Modified and
// Recovered, each "<name>=<value>", set after reading; those not named are
// empty or False) and what each view
// shows (expected.txt: "[<n>]" before the lines of view n, then one line per
// list item: text, bold, colour role and icon key, separated by tabs). A file
// view's expected lines are its own; the writer's lines for the same project
// follow them. expected.txt is a golden file.

namespace {

const std::string FixtureRoot = FixturePath("preview").string();

// The colour roles by name; every role a colour of its own.
const std::map<std::string, OleColor PreviewColours::*> Roles = {
    {"Code", &PreviewColours::PreviewPaneCodeTextColor},
    {"Header", &PreviewColours::PreviewPaneHeaderTextColor},
    {"Hidden", &PreviewColours::PreviewPaneHiddenTextColor},
    {"Comment", &PreviewColours::PreviewPaneCommentTextColor},
    {"Key", &PreviewColours::PreviewPaneKeyTextColor},
    {"Error", &PreviewColours::PreviewPaneErrorTextColor},
};

std::string RoleOf(OleColor Colour, const PreviewColours& Colours) {
    for (const auto& [name, role] : Roles) {
        if (Colours.*role == Colour) {
            return name;
        }
    }
    return std::to_string(Colour);
}

struct View {
    long DisplayItem;
    std::vector<ShownLine> Lines;
};

struct Case {
    std::vector<long> Kinds;
    std::map<std::string, std::string> Values;
};

Case ReadView(const std::string& Folder) {
    Case view;
    std::istringstream lines(FixtureBytes(Folder + "/view"));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            ADD_FAILURE() << "a view line without \"=\": " << line;
            continue;
        }
        const std::string name = line.substr(0, equals);
        if (name == "DisplayItem") {
            view.Kinds.push_back(std::stol(line.substr(equals + 1)));
        } else {
            view.Values[name] = line.substr(equals + 1);
        }
    }
    return view;
}

// The machine's values as the view gives them; a value it does not name is
// empty or False, whatever opening the file set.
void SetMachineValues(MOXProject& Project, const std::map<std::string, std::string>& Values) {
    Project.FileName.clear();
    Project.FullPath.clear();
    Project.TempFileName.clear();
    Project.SetModified(false);
    Project.Recovered = false;
    for (const auto& [name, value] : Values) {
        if (name == "FileName") {
            Project.FileName = value;
        } else if (name == "FullPath") {
            Project.FullPath = value;
        } else if (name == "TempFileName") {
            Project.TempFileName = value;
        } else if (name == "Modified") {
            Project.SetModified(value == "True");
        } else if (name == "Recovered") {
            Project.Recovered = value == "True";
        } else {
            ADD_FAILURE() << "unknown view value " << name;
        }
    }
}

ShownLine ReadLine(const std::string& Text, const PreviewColours& Colours) {
    const std::size_t iconTab = Text.rfind('\t');
    const std::size_t roleTab = Text.rfind('\t', iconTab - 1);
    const std::size_t boldTab = Text.rfind('\t', roleTab - 1);
    if (iconTab == std::string::npos || roleTab == std::string::npos || boldTab == std::string::npos) {
        ADD_FAILURE() << "an expected line without its four fields: " << Text;
        return {};
    }
    const std::string role = Text.substr(roleTab + 1, iconTab - roleTab - 1);
    const auto found = Roles.find(role);
    EXPECT_NE(found, Roles.end()) << "unknown colour role " << role;
    return {Text.substr(0, boldTab), Text.substr(boldTab + 1, roleTab - boldTab - 1) == "True",
            found == Roles.end() ? 0 : Colours.*(found->second), Text.substr(iconTab + 1)};
}

std::vector<View> ReadExpected(const std::string& Folder, const PreviewColours& Colours) {
    std::vector<View> views;
    std::istringstream lines(FixtureBytes(Folder + "/expected.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("[") && line.ends_with("]")) {
            views.push_back({std::stol(line.substr(1, line.size() - 2)), {}});
        } else if (views.empty()) {
            ADD_FAILURE() << "an expected line before the first view: " << line;
        } else {
            views.back().Lines.push_back(ReadLine(line, Colours));
        }
    }
    return views;
}

void WriteExpected(const std::string& Folder, const std::vector<View>& Views, const PreviewColours& Colours) {
    std::ofstream file(Folder + "/expected.txt", std::ios::binary);
    for (const View& view : Views) {
        file << "[" << view.DisplayItem << "]\n";
        for (const auto& [text, bold, colour, icon] : view.Lines) {
            file << text << "\t" << (bold ? "True" : "False") << "\t" << RoleOf(colour, Colours) << "\t"
                 << icon << "\n";
        }
    }
}

// The lines of the support-file writer that a file view shows.
std::vector<ShownLine> WriterLines(long DisplayItem, PreviewProject& p) {
    switch (DisplayItem) {
    case 10:
        return Shown(p.MOX.GenerateGlobalsBasFile());
    case 11:
        return Shown(p.MOX.GenerateWrapperClass(*p.context.Classes));
    case 12:
        return Shown(p.MOX.GenerateProjectFile(*p.context.Classes));
    case 13:
        return Shown(p.MOX.GenerateTestProjectFile());
    case 14:
        return Shown(p.MOX.GenerateTestProjectGroup());
    default:
        return {};
    }
}

class PreviewFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(PreviewFixture, EachViewShowsTheExpectedLinesThenTheWritersLines) {
    const std::string folder = FixtureRoot + "/" + GetParam();
    PreviewProject p("preview/" + GetParam() + "/project.jov");
    const Case view = ReadView(folder);
    SetMachineValues(*p.context.Project, view.Values);
    const PreviewColours& colours = p.context.Colours;

    std::vector<View> shown;
    for (const long kind : view.Kinds) {
        const PreviewListing listing = p.Display(kind, "Project");
        const std::vector<ShownLine> lines = Shown(listing);
        const std::vector<ShownLine> writer = WriterLines(kind, p);
        ASSERT_GE(lines.size(), writer.size()) << "view " << kind;
        const std::vector<ShownLine> own(lines.begin(), lines.end() - static_cast<long>(writer.size()));
        EXPECT_TRUE(std::equal(writer.begin(), writer.end(), lines.end() - static_cast<long>(writer.size())))
            << "view " << kind << " ends with exactly the writer's lines";
        EXPECT_EQ(listing.FitColumn, kind == 0) << "view " << kind;
        shown.push_back({kind, own});
    }
    if (UpdatingGolden()) {
        WriteExpected(folder, shown, colours);
        return;
    }
    const std::vector<View> expected = ReadExpected(folder, colours);
    ASSERT_EQ(expected.size(), shown.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].DisplayItem, expected[i].DisplayItem);
        EXPECT_EQ(shown[i].Lines, expected[i].Lines) << "view " << expected[i].DisplayItem;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewFixture, ::testing::ValuesIn(CaseFolders(FixtureRoot)), CaseName());

} // namespace

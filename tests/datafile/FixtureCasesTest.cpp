#include "DataFileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

const fs::path Fixtures = FixturePath("datafile");

std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The file as it reads after a save to another path: only the FullPath line differs.
std::string WithFullPath(const std::string& bytes, const std::string& path) {
    const std::string key = KeyLine("FullPath", "");
    const auto start = bytes.find("\r\n" + key) + 2;
    const auto end = bytes.find("\r\n", start);
    return bytes.substr(0, start) + key + path + bytes.substr(end);
}

// Each case folder under roundtrip/ holds a project (Project.jov).
class RoundTripCase : public testing::TestWithParam<std::string> {
protected:
    std::string Original() const { return FileBytes(Fixtures / "roundtrip" / GetParam() / "Project.jov"); }
};

// The project opens and saves back byte for byte.
TEST_P(RoundTripCase, SavesBackIdentical) {
    DataFileFixture f;
    const std::string original = Original();
    const std::string path = f.FileWith("Project.jov", original);

    ASSERT_TRUE(f.Open(path));
    EXPECT_TRUE(f.ui.Boxes.empty());
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));

    EXPECT_EQ(FileBytes(path), WithFullPath(original, path));
    EXPECT_EQ(FileBytes(f.PathOf("Project.bak")), original);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTripCase, testing::ValuesIn(CaseFolders(Fixtures / "roundtrip")),
                         CaseName());

// Every damaged file fails to open, after an error report, and stays out of
// the recent files.
TEST(FixtureCasesTest, DamagedFilesDoNotOpen) {
    for (const fs::path& file : Entries(Fixtures / "damaged")) {
        SCOPED_TRACE(file.filename().string());
        DataFileFixture f;
        const std::string path = f.FileWith("Damaged.jov", FileBytes(file));

        EXPECT_FALSE(f.Open(path));
        ASSERT_FALSE(f.ui.Boxes.empty());
        EXPECT_NE(f.ui.Boxes.back().Text.find("Routine: "), std::string::npos) << f.ui.Boxes.back().Text;
        EXPECT_FALSE(f.context.IsOpeningProject);
        EXPECT_EQ(f.settings.Value("MRU", "1"), std::nullopt);
        EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "ProjectSavedSuccessfully"), 0);
        EXPECT_EQ(f.ui.LoadingWindow.back(), "Unload");
    }
}

// The lines of the bytes, each with its line end.
std::vector<std::string> LinesWithEnds(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size() - 1) + 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
    }
    return bytes;
}

// The bytes with every CR LF turned into LF alone, or only every second one.
std::string WithLineFeeds(const std::string& bytes, bool everySecondLine = false) {
    std::vector<std::string> lines = LinesWithEnds(bytes);
    for (std::size_t i = 0; i < lines.size(); i += everySecondLine ? 2 : 1) {
        if (lines[i].size() >= 2 && lines[i].compare(lines[i].size() - 2, 2, "\r\n") == 0) {
            lines[i].erase(lines[i].size() - 2, 1);
        }
    }
    return Joined(lines);
}

// What opening the bytes gives: whether they opened, and then what a save
// of the project writes (its FullPath line emptied).
struct Outcome {
    bool Opened = false;
    std::string Saved;
};

// Opens the bytes from a file of their own. Neither a failed nor a
// successful open changes that file or makes any other; a failure comes with
// its report (or, for a file without its header line, the "Invalid File" box).
Outcome OpenAndSave(const std::string& bytes) {
    DataFileFixture f(DataFileFixture::Settings::InMemory);
    const std::string path = f.FileWith("Variant.jov", bytes);
    Outcome outcome;
    outcome.Opened = f.Open(path);
    EXPECT_EQ(FileBytes(path), bytes);
    EXPECT_FALSE(fs::exists(f.PathOf("Variant.bak")));
    if (!outcome.Opened) {
        EXPECT_FALSE(f.ui.Boxes.empty());
        if (!f.ui.Boxes.empty() && f.ui.Boxes.back().Title != "Invalid File") {
            EXPECT_NE(f.ui.Boxes.back().Text.find("Routine: "), std::string::npos) << f.ui.Boxes.back().Text;
        }
        return outcome;
    }
    f.project.FullPath = f.PathOf("Saved.jov");
    EXPECT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    outcome.Saved = WithFullPath(FileBytes(f.project.FullPath), "");
    return outcome;
}

// An opened variant saves, and its save opens and saves to the same bytes
// (as the baseline's does).
std::string SavedTwice(const Outcome& outcome, const std::string& baseline) {
    if (outcome.Saved == baseline) {
        return baseline;
    }
    const Outcome again = OpenAndSave(outcome.Saved);
    EXPECT_TRUE(again.Opened);
    EXPECT_EQ(again.Saved, outcome.Saved);
    return outcome.Saved;
}

bool IsBlockLine(const std::string& line) {
    return line.rfind("Begin", 0) == 0 || line.rfind("End", 0) == 0;
}

// Lines a reader does not need: taking one out or doubling it changes nothing.
bool IsNotNeeded(const std::string& line) {
    static const std::vector<std::string> lines = {"\r\n",
                                                   "Begin Properties\r\n",
                                                   "End Properties\r\n",
                                                   "Begin Methods\r\n",
                                                   "End Methods\r\n",
                                                   "Begin Events\r\n",
                                                   "End Events\r\n"};
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The key line as it reads when the line is missing: the value a new object
// has. A key whose value also stands on its block's opening line keeps it,
// and the file name keeps the one the opener took from the path.
std::string MissingKeyLine(const std::string& line) {
    static const std::vector<std::string> fromOpeningLine = {"KeyType", "KeyName", "MethodName", "EventName"};
    static const std::vector<std::string> numbers = {
        "AutosaveProjectInterval", "LoggingLevel", "VBVersion",        "MaxLength",
        "DataTypeNumber",          "Direction",    "OrdianalPosition", "Index"};
    const std::string key = line.substr(0, line.find('\x02'));
    const std::string value = line.substr(key.size() + 1, line.size() - key.size() - 3);
    if (std::find(fromOpeningLine.begin(), fromOpeningLine.end(), key) != fromOpeningLine.end()) {
        return line;
    }
    if (key == "FileName") {
        return KeyLine(key, "Variant.jov") + "\r\n"; // as the opener takes it from the path
    }
    if (value == "True" || value == "False") {
        return KeyLine(key, "False") + "\r\n";
    }
    const bool number = std::find(numbers.begin(), numbers.end(), key) != numbers.end();
    return KeyLine(key, number ? "0" : "") + "\r\n";
}

// Files whose lines end in LF alone, or in both kinds, open as their CR LF
// form does.
TEST_P(RoundTripCase, LineFeedsAloneEndLinesToo) {
    const std::string original = Original();
    const Outcome expected = OpenAndSave(original);
    ASSERT_TRUE(expected.Opened);
    for (const bool mixed : {false, true}) {
        const Outcome outcome = OpenAndSave(WithLineFeeds(original, mixed));
        ASSERT_TRUE(outcome.Opened) << mixed;
        EXPECT_EQ(outcome.Saved, expected.Saved) << mixed;
    }
}

} // namespace

// Every line of a full project taken out, doubled, and made the last: the
// file opens to the model the format's rules give for that text, or fails
// with its report; an opened file saves and reopens to the same bytes.
TEST(FixtureCasesTest, EveryLineTakenOutDoubledOrMadeTheLast) {
    const std::vector<std::string> lines =
        LinesWithEnds(FileBytes(Fixtures / "roundtrip" / "full" / "Project.jov"));
    const std::string baseline = OpenAndSave(Joined(lines)).Saved;
    const std::size_t endClasses = std::find(lines.begin(), lines.end(), "End Classes\r\n") - lines.begin();
    ASSERT_LT(endClasses, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
        const bool keyLine = !IsBlockLine(line) && line.find('\x02') != std::string::npos;

        std::vector<std::string> changed = lines;
        changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
        const Outcome taken = OpenAndSave(Joined(changed));
        if (keyLine) {
            changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(i), MissingKeyLine(line));
            ASSERT_TRUE(taken.Opened);
            EXPECT_EQ(SavedTwice(taken, baseline), OpenAndSave(Joined(changed)).Saved);
        } else if (IsNotNeeded(line)) {
            ASSERT_TRUE(taken.Opened);
            EXPECT_EQ(SavedTwice(taken, baseline), baseline);
        } else {
            EXPECT_FALSE(taken.Opened);
        }

        changed = lines;
        changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(i), line);
        const Outcome doubled = OpenAndSave(Joined(changed));
        // The reader looks for the first of the section lines and reads up to the first "End Classes".
        const bool sectionLine = line == "Begin Project\r\n" || line == "End Project\r\n";
        if (keyLine || IsNotNeeded(line) || sectionLine || i == 0 || i == endClasses) {
            ASSERT_TRUE(doubled.Opened);
            EXPECT_EQ(SavedTwice(doubled, baseline), baseline);
        } else {
            EXPECT_FALSE(doubled.Opened);
        }

        changed.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        const Outcome cut = OpenAndSave(Joined(changed));
        EXPECT_EQ(cut.Opened, i >= endClasses);
        if (cut.Opened) {
            EXPECT_EQ(cut.Saved, baseline);
        }
    }
}

// Damaged files with lines ended by LF alone stay damaged.
TEST(FixtureCasesTest, DamagedFilesWithLineFeedsAloneStayDamaged) {
    for (const fs::path& file : Entries(Fixtures / "damaged")) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_FALSE(OpenAndSave(WithLineFeeds(FileBytes(file))).Opened);
    }
}

// A project many times the piece that the reader takes from the file at
// once, with a line longer than a piece: it opens and saves to the same
// bytes, whatever its line ends, and cut short in its last piece it does not
// open.
TEST(FixtureCasesTest, ALargeProjectIsReadInPieces) {
    DataFileFixture f(DataFileFixture::Settings::InMemory);
    for (int number = 0; number < 200; ++number) {
        auto added = std::make_shared<JOVClass>(f.context);
        added->ClassName = "Class" + std::to_string(number);
        added->TableName = added->ClassName + "s";
        for (int field = 0; field < 20; ++field) {
            auto property = std::make_shared<MOXProperty>();
            property->PropertyName = "Field" + std::to_string(field);
            property->FieldName = property->PropertyName;
            property->DataType = "String";
            property->AttributeDescription = std::string(number == 100 && field == 0 ? 200000 : 40, 'd');
            added->MOXProperties()->AddExisting(property, property->PropertyName);
        }
        f.classes.AddExisting(added, added->ClassName, false);
    }
    f.project.FullPath = f.PathOf("Large.jov");
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    const std::string saved = WithFullPath(FileBytes(f.project.FullPath), "");
    ASSERT_GT(saved.size(), 1000000u);

    EXPECT_EQ(OpenAndSave(saved).Saved, saved);
    EXPECT_EQ(OpenAndSave(WithLineFeeds(saved)).Saved, saved);
    EXPECT_EQ(OpenAndSave(WithLineFeeds(saved, true)).Saved, saved);
    EXPECT_FALSE(OpenAndSave(saved.substr(0, saved.size() - 100)).Opened);
}

// A file cut short anywhere before the end of its class section, at a line end
// or inside a line, never opens, and reading it stays within the file.
TEST(FixtureCasesTest, AFileCutShortDoesNotOpen) {
    const std::string original = FileBytes(Fixtures / "roundtrip" / "full" / "Project.jov");
    const std::size_t end = original.rfind("End Classes");
    ASSERT_NE(end, std::string::npos);
    for (std::size_t length = 0; length < end + 11; ++length) {
        const bool lineEnd = length >= 2 && original.compare(length - 2, 2, "\r\n") == 0;
        if (!lineEnd && length % 7 != 0) {
            continue;
        }
        SCOPED_TRACE(length);
        DataFileFixture f;
        EXPECT_FALSE(f.Open(f.FileWith("Cut.jov", original.substr(0, length))));
        EXPECT_FALSE(f.context.IsOpeningProject);
    }
}

/*
 * Tests SettingsLayout's reading and writing of named settings through a QtSettingsStore kept in a
 * temporary folder. They cover empty values stored as a blank, project defaults sharing the
 * Options section, numbers that fall back to defaults, the recent file count, locale-independent
 * fractions, new project defaults read and applied to a project, and one-or-zero flags.
 */
#include "SettingsLayout.h"

#include "NewProjectDefaults.h"
#include "QtSettingsStore.h"
#include "TempFolder.h"
#include "VbError.h"

#include <gtest/gtest.h>
#include <locale>

namespace {

namespace S = SettingsLayout;

struct SettingsLayoutTest : ::testing::Test {
    TempFolder folder;
    QtSettingsStore store{folder.Path()};
};

// An empty value is written as a single blank. Read turns the blank back into "", and
// ReadOrDefault treats it as missing, so WrapperClassName yields its default "Auto".
TEST_F(SettingsLayoutTest, AnEmptyValueIsStoredAsABlankAndEveryReaderTakesTheBlankAsEmpty) {
    S::Write(store, S::ProjectDefaults::ClassPrefix, "");
    EXPECT_EQ(store.Value("Options", "ClassPrefix"), " ");
    EXPECT_EQ(S::Read(store, S::ProjectDefaults::ClassPrefix), "");
    S::Write(store, S::ProjectDefaults::WrapperClassName, "");
    EXPECT_EQ(S::ReadOrDefault(store, S::ProjectDefaults::WrapperClassName), "Auto");
}

TEST_F(SettingsLayoutTest, ProjectDefaultsAndOptionsShareOneSection) {
    S::Write(store, S::ProjectDefaults::Author, "Ann");
    EXPECT_EQ(store.Value("Options", "Author"), "Ann");
    // An option never written reads as empty.
    EXPECT_EQ(S::Read(store, S::Options::PreviewPaneFontName), "");
}

// "abc" and "1.5" are refused, not truncated, and take their defaults: 0 for code text and 32768
// for comment text. Hidden and error text are unset and take their defaults too. "255" is read as
// written, and a value above the signed 32-bit range still reads as the unsigned colour.
TEST_F(SettingsLayoutTest, ColoursThatAreNoNumberTakeTheirDefaults) {
    store.SetValue("Options", "PreviewPaneCodeTextColor", "abc");
    store.SetValue("Options", "PreviewPaneHeaderTextColor", "255");
    store.SetValue("Options", "PreviewPaneCommentTextColor", "1.5");
    store.SetValue("Options", "PreviewPaneKeyTextColor", "2147483665"); // 0x80000011 written unsigned
    const PreviewColours colours = S::ReadPreviewColours(store);
    EXPECT_EQ(colours.PreviewPaneCodeTextColor, 0);
    EXPECT_EQ(colours.PreviewPaneHeaderTextColor, 255);
    EXPECT_EQ(colours.PreviewPaneHiddenTextColor, static_cast<OleColor>(0x80000011u));
    EXPECT_EQ(colours.PreviewPaneCommentTextColor, 32768);
    EXPECT_EQ(colours.PreviewPaneKeyTextColor, static_cast<OleColor>(0x80000011u));
    EXPECT_EQ(colours.PreviewPaneErrorTextColor, 192);
}

TEST_F(SettingsLayoutTest, TheRecentFileCountIsWrittenTenWhenEmpty) {
    // Reading with nothing stored answers 10 and also writes "10".
    EXPECT_EQ(S::ReadRecentFileCount(store), 10);
    EXPECT_EQ(store.Value("Options", "RecentFileCount"), "10");
    store.SetValue("Options", "RecentFileCount", "many");
    // A stored value that is no number answers 10 but is left in place.
    EXPECT_EQ(S::ReadRecentFileCount(store), 10);
    EXPECT_EQ(store.Value("Options", "RecentFileCount"), "many");
    store.SetValue("Options", "RecentFileCount", "3");
    EXPECT_EQ(S::ReadRecentFileCount(store), 3);
}

// A decimal separator of the user's locale must not change what is written or read.
struct CommaDecimals : std::numpunct<char> {
    // A numpunct facet whose decimal point is a comma.
    char do_decimal_point() const override { return ','; }
};

TEST_F(SettingsLayoutTest, FractionsUseAPointWhateverTheLocale) {
    // Replacing the global locale makes locale-aware streams use a comma. The previous locale is
    // restored at the end, since the checks here only use EXPECT.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Whole numbers are written with no fraction, and fractions always with a point.
    EXPECT_EQ(S::NumberText(8.25), "8.25");
    EXPECT_EQ(S::NumberText(11520), "11520");
    store.SetValue("Window", "Width", "1234.5");
    EXPECT_DOUBLE_EQ(S::ReadNumber(store, S::Window::Width, 0), 1234.5);
    store.SetValue("Window", "Width", "1234,5");
    // Text with a comma is no number here, so the fallback 7 is returned.
    EXPECT_DOUBLE_EQ(S::ReadNumber(store, S::Window::Width, 7), 7);
    std::locale::global(previous);
}

struct DefaultsCase {
    const char* Stored; // value of UseTransactions; nullptr: nothing stored
    // Valid false means reading the defaults must throw VbError.
    bool Valid;
    bool UseTransactions;
};

class NewProjectDefaultsTest : public SettingsLayoutTest,
                               public ::testing::WithParamInterface<DefaultsCase> {};

// Nothing stored or a blank gives true. "0" and "false" give false, "-1" gives true, and "abc"
// throws. The other defaults do not depend on UseTransactions.
TEST_P(NewProjectDefaultsTest, BooleanDefaults) {
    if (GetParam().Stored != nullptr) {
        store.SetValue("Options", "UseTransactions", GetParam().Stored);
    }
    if (!GetParam().Valid) {
        EXPECT_THROW(ReadNewProjectDefaults(store), VbError);
        return;
    }
    const NewProjectDefaults defaults = ReadNewProjectDefaults(store);
    EXPECT_EQ(defaults.UseTransactions, GetParam().UseTransactions);
    EXPECT_EQ(defaults.WrapperClassName, "Auto");
    EXPECT_FALSE(defaults.MakeWebCompatible);
    EXPECT_TRUE(defaults.DoNotExposeChildrenMethods && defaults.TrackPropertyChanges &&
                defaults.WriteErrorsToApplicationLog && defaults.AutosaveProject && defaults.MTSEnabled);
    EXPECT_EQ(defaults.Author + defaults.ClassPrefix + defaults.ModulePrefix + defaults.PrefixString, "");
}

INSTANTIATE_TEST_SUITE_P(Values, NewProjectDefaultsTest,
                         ::testing::Values(DefaultsCase{nullptr, true, true}, DefaultsCase{"0", true, false},
                                           DefaultsCase{" ", true, true}, DefaultsCase{"false", true, false},
                                           DefaultsCase{"-1", true, true},
                                           DefaultsCase{"abc", false, false}));

// Stored text prefixes are copied as written, with the "Other" key filling PrefixOther. Names fall
// back to their defaults, and applying them leaves the project unmodified.
TEST_F(SettingsLayoutTest, NewProjectTakesTextDefaultsAsStored) {
    store.SetValue("Options", "ClassPrefix", "cls");
    store.SetValue("Options", "Other", "var");
    store.SetValue("Options", "FormPrefix", "frm");
    MOXProject project;
    ApplyNewProjectDefaults(ReadNewProjectDefaults(store), project);
    EXPECT_EQ(project.ProjectName(), "New Project");
    EXPECT_EQ(project.VBProjectName, "NewProject");
    EXPECT_EQ(project.ClassPrefix, "cls");
    EXPECT_EQ(project.PrefixOther, "var");
    EXPECT_EQ(project.FormPrefix, "frm");
    EXPECT_TRUE(project.WrapClasses && project.UseGlobalADOObject && project.IncludeGlobalsBas &&
                project.FormsEnabled);
    EXPECT_FALSE(project.Modified());
}

} // namespace

namespace {

// Through RegistryAccess only "1" reads as set. Nothing stored, "0", a blank and "True" all read
// as unset.
TEST_F(SettingsLayoutTest, AOneOrZeroValueCountsOnlyAsOne) {
    const RegistryAccess registry(store);
    EXPECT_FALSE(S::ReadFlag(registry, S::Options::ShowSystemTables));
    for (const auto& [stored, shown] : {std::pair{"1", true}, {"0", false}, {" ", false}, {"True", false}}) {
        store.SetValue("Options", "ShowSystemTables", stored);
        EXPECT_EQ(S::ReadFlag(registry, S::Options::ShowSystemTables), shown) << stored;
    }
}

} // namespace

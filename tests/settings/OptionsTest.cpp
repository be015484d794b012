/*
 * Drives the options form through its load, OK, picker, reset and reset-messages handlers against
 * the doubles from OptionsParts. It checks what lands in the settings store, the main window and
 * the shared colour context. Each test starts with Loaded, which builds the form and runs
 * Form_Load, so the fields hold what load read before any handler runs. Writes and main-window
 * Calls keep their order, so tests can pin the exact sequence OK produces. Stored values that are
 * missing or unreadable fall back to the context colours, the main window font or built-in starts.
 */
#include "OptionsDoubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// Text of warning 1, which OK shows last, after it has applied the values.
constexpr char FontChangeText[] =
    "If you changed the Font for the Preview Pane you will need to re-start Verimond "
    "for the Fonts to take effect.";
// A colour with the top bit set, 0x80000011: read as a signed 32-bit number it is -2147483631, and
// read as unsigned it is 2147483665.
constexpr OleColor GreyText = static_cast<OleColor>(0x80000011u);

class OptionsTest : public testing::Test, protected OptionsParts {
protected:
    // Returns the form by value after Form_Load, so each call gives a fresh form that reads the
    // store as it stands at that moment.
    frmOptions Loaded() {
        frmOptions options(context, settings, mainWindow.Window(context), pickers, nullptr);
        options.Form_Load();
        return options;
    }

    // Reads a stored value as text; a missing key gives the marker "(missing)", so a failed check
    // can be told apart from an empty value.
    std::string Stored(const std::string& section, const std::string& name) const {
        return settings.Value(section, name).value_or("(missing)");
    }
};

// With nothing stored, the code and key swatches (rows 1 and 5) come from the context and the font
// comes from the main window, while the other rows keep their start values; loading alone writes
// nothing.
TEST_F(OptionsTest, EmptyStoreShowsWhatTheMainWindowUses) {
    context.Colours.PreviewPaneCodeTextColor = 255;
    context.Colours.PreviewPaneKeyTextColor = 65280;
    mainWindow.Font = {.Name = "Courier", .Size = 10, .Bold = true, .Italic = false};
    const frmOptions options = Loaded();
    EXPECT_EQ(options.tabMain, 0);
    EXPECT_EQ(options.chkShowSystemTables, 0);
    EXPECT_EQ(options.chkDontShowStartup, 0);
    EXPECT_THAT(options.Swatches,
                ElementsAre(PreviewDesignBackColor, 255, 16711680, GreyText, 32768, 65280, 192));
    EXPECT_EQ(options.lblFontName, "Courier");
    EXPECT_EQ(options.lblFontNameFont, mainWindow.Font);
    EXPECT_TRUE(settings.Writes.empty());
}

// The design font is missing here: the label shows, and OK stores, the
// family the desktop gives instead.
TEST_F(OptionsTest, OkWritesAllThirteenValuesAndAppliesThem) {
    frmOptions options = Loaded();
    EXPECT_EQ(options.lblFontName, "DejaVu Sans");
    options.cmdOK_Click();
    // The write order is fixed: the two flags, the background, the six text colours, then name,
    // size, bold and italic; the hidden colour is written signed and the booleans as True/False
    // words.
    EXPECT_THAT(settings.Writes,
                ElementsAre("Options\\DontShowStartupDialog=0", "Options\\ShowSystemTables=0",
                            "Options\\PreviewBackgroundColor=16709875", "Options\\PreviewPaneCodeTextColor=0",
                            "Options\\PreviewPaneHeaderTextColor=16711680",
                            "Options\\PreviewPaneHiddenTextColor=-2147483631",
                            "Options\\PreviewPaneCommentTextColor=32768",
                            "Options\\PreviewPaneKeyTextColor=32896",
                            "Options\\PreviewPaneErrorTextColor=192",
                            "Options\\PreviewPaneFontName=DejaVu Sans", "Options\\PreviewPaneFontSize=8.25",
                            "Options\\PreviewPaneFontBold=False", "Options\\PreviewPaneFontItalic=False"));
    // Applying runs in this order: font, table list, background, a re-render with the new code
    // colour, and the font warning last.
    EXPECT_THAT(mainWindow.Calls, ElementsAre("SetPreviewFont", "DisplayDataSourceTables",
                                              "SetPreviewBackColor", "RenderSelectedNode code colour 0",
                                              std::string("DisplayWarning 1: ") + FontChangeText));
}

TEST_F(OptionsTest, ChangedValuesAreAppliedAndLoadBackEqual) {
    frmOptions options = Loaded();
    options.chkShowSystemTables = 1;
    options.chkDontShowStartup = 1;
    // Row 0 is the background, so 255 there reaches mainWindow.BackColor; rows 1 and 6 reach the
    // context's code and error colours.
    options.Swatches = {255, 1, 2, GreyText, 4, 5, 6};
    // An odd size checks that the font size is stored as 9.1234, with no rounding.
    options.lblFontNameFont = {.Name = "Courier", .Size = 9.1234, .Bold = true, .Italic = true};
    options.lblFontName = "Courier";
    options.cmdOK_Click();
    EXPECT_EQ(Stored("Options", "ShowSystemTables"), "1");
    EXPECT_EQ(Stored("Options", "DontShowStartupDialog"), "1");
    EXPECT_EQ(Stored("Options", "PreviewPaneFontSize"), "9.1234");
    EXPECT_EQ(Stored("Options", "PreviewPaneFontBold"), "True");
    EXPECT_EQ(mainWindow.BackColor, 255);
    EXPECT_EQ(mainWindow.Font, options.lblFontNameFont);
    EXPECT_EQ(context.Colours.PreviewPaneCodeTextColor, 1);
    EXPECT_EQ(context.Colours.PreviewPaneErrorTextColor, 6);
    // Index 3 is the re-render call, fourth in the apply order pinned by the OK test.
    EXPECT_EQ(mainWindow.Calls[3], "RenderSelectedNode code colour 1");

    // Clearing the window and context before reloading proves that the second form reads every
    // value back from the store alone.
    mainWindow = {};
    context.Colours = {};
    const frmOptions again = Loaded();
    EXPECT_EQ(again.chkShowSystemTables, 1);
    EXPECT_EQ(again.chkDontShowStartup, 1);
    EXPECT_EQ(again.Swatches, options.Swatches);
    EXPECT_EQ(again.lblFontNameFont, options.lblFontNameFont);
    EXPECT_EQ(again.lblFontName, "Courier");
}

// Values written by hand that do not convert count as empty; OK then writes
// clean ones.
TEST_F(OptionsTest, HandWrittenValuesShowCurrentOnesAndOkCleansThem) {
    // Most of these fail to convert: 2.5 is not whole, 4294967296 is one past the 32-bit range,
    // and -3 is no valid size. The unsigned hidden colour and the italic "1" do convert.
    const std::pair<const char*, const char*> stored[] = {
        {"DontShowStartupDialog", "yes"},
        {"ShowSystemTables", " "},
        {"PreviewBackgroundColor", "blue"},
        {"PreviewPaneCodeTextColor", "2.5"},
        {"PreviewPaneHeaderTextColor", "4294967296"},
        {"PreviewPaneHiddenTextColor", "2147483665"},
        {"PreviewPaneFontName", " "},
        {"PreviewPaneFontSize", "-3"},
        {"PreviewPaneFontBold", "maybe"},
        {"PreviewPaneFontItalic", "1"},
    };
    for (const auto& [name, value] : stored) {
        settings.SetValue("Options", name, value);
    }
    // Drops the seeding writes, so Writes holds only what the form itself does.
    settings.Writes.clear();
    // Distinct context colours show which rows fell back: code 11 and header 7 appear, but hidden
    // 9 does not, because its stored value converts.
    context.Colours.PreviewPaneCodeTextColor = 11;
    context.Colours.PreviewPaneHeaderTextColor = 7;
    context.Colours.PreviewPaneHiddenTextColor = 9;
    frmOptions options = Loaded();
    EXPECT_EQ(options.chkDontShowStartup, 0);
    EXPECT_EQ(options.chkShowSystemTables, 0);
    // An unsigned system colour written by hand names the same colour.
    EXPECT_THAT(options.Swatches, ElementsAre(PreviewDesignBackColor, 11, 7, GreyText, 32768, 32896, 192));
    // A blank name and a negative size give the desktop family at 8.25, while the stored "1" for
    // italic still reads as true.
    EXPECT_EQ(options.lblFontNameFont,
              (PreviewFont{.Name = "DejaVu Sans", .Size = 8.25, .Bold = false, .Italic = true}));
    // OK rewrites each entry in its clean form, with the hidden colour in its signed spelling.
    options.cmdOK_Click();
    EXPECT_EQ(Stored("Options", "DontShowStartupDialog"), "0");
    EXPECT_EQ(Stored("Options", "PreviewBackgroundColor"), "16709875");
    EXPECT_EQ(Stored("Options", "PreviewPaneCodeTextColor"), "11");
    EXPECT_EQ(Stored("Options", "PreviewPaneHiddenTextColor"), "-2147483631");
    EXPECT_EQ(Stored("Options", "PreviewPaneFontSize"), "8.25");
    EXPECT_EQ(Stored("Options", "PreviewPaneFontBold"), "False");
    EXPECT_EQ(Stored("Options", "PreviewPaneFontItalic"), "True");
}

TEST_F(OptionsTest, ColourPickerStartsFromTheSwatchAndCancelKeepsIt) {
    frmOptions options = Loaded();
    // Queued picker answers: the first call cancels and the second returns 255.
    pickers.Colours = {std::nullopt, 255};
    options.cmdSetColor_Click(2);
    EXPECT_EQ(options.Swatches[2], 16711680);
    options.cmdSetColor_Click(2);
    EXPECT_EQ(options.Swatches[2], 255);
    // Both opens start from the swatch's value, since the cancelled pick left it unchanged.
    EXPECT_THAT(pickers.ColourStarts, ElementsAre(16711680, 16711680));
}

TEST_F(OptionsTest, FontPickerStartsFromTheLabelAndCancelKeepsIt) {
    frmOptions options = Loaded();
    const PreviewFont chosen{.Name = "Courier", .Size = 12, .Bold = true, .Italic = true};
    // Queued font answers: a cancel, then a chosen font.
    pickers.Fonts = {std::nullopt, chosen};
    options.cmdSetFont_Click();
    EXPECT_EQ(options.lblFontName, "DejaVu Sans");
    options.cmdSetFont_Click();
    EXPECT_EQ(options.lblFontName, "Courier");
    EXPECT_EQ(options.lblFontNameFont, chosen);
    const PreviewFont start{.Name = "DejaVu Sans", .Size = 8.25, .Bold = false, .Italic = false};
    // Both opens start from the loaded label font, because the cancel changed neither the label
    // nor its font.
    EXPECT_THAT(pickers.FontStarts, ElementsAre(start, start));
}

TEST_F(OptionsTest, EveryResetButtonPutsItsStartValue) {
    frmOptions options = Loaded();
    // Start values by row, in swatch order; each row is first set to 12345, so every reset must
    // change it.
    const OleColor expected[] = {16709875, 0, 16711680, GreyText, 32768, 32896, 192};
    for (std::size_t row = 0; row < ColourRowCount; ++row) {
        options.Swatches[row] = 12345;
        options.cmdResetColor_Click(row);
        EXPECT_EQ(options.Swatches[row], expected[row]) << ColourRows[row].ResetButton;
    }
    options.lblFontName = "Courier";
    options.lblFontNameFont = {.Name = "Courier", .Size = 12, .Bold = true, .Italic = true};
    // The font reset sets the label text and the label font separately: the text names one family,
    // while the font holds the desktop family at size 8, not the 8.25 that load falls back to.
    options.cmdResetFont_Click();
    EXPECT_EQ(options.lblFontName, "Tahoma");
    EXPECT_EQ(options.lblFontNameFont,
              (PreviewFont{.Name = "DejaVu Sans", .Size = 8, .Bold = false, .Italic = false}));
    // Resets change only the form; nothing is stored until OK.
    EXPECT_TRUE(settings.Writes.empty());
}

TEST_F(OptionsTest, ResetMessagesStoresAtOnceThenShowsMessageThree) {
    frmOptions options = Loaded();
    // Unlike OK, this stores the six Help flags at once, each set to 0, and then shows warning 3
    // through the main window.
    options.cmdResetMessages_Click();
    EXPECT_THAT(settings.Writes,
                ElementsAre("Help\\warnDataTypeRegulation=0", "Help\\warnPreviewPaneFontChange=0",
                            "Help\\warnOpenDatasource=0", "Help\\warnHelpMessages=0",
                            "Help\\warnSPsAsMethodsInPro=0", "Help\\warnLoggingTable=0"));
    EXPECT_THAT(
        mainWindow.Calls,
        ElementsAre("DisplayWarning 3: Help Messages appear in this dialog. They have been reset so now you "
                    "will see all available help messages. You can turn off other help message by clicking "
                    "'Do not display this message again' below. (You cannot turn off this message)"));
}

} // namespace

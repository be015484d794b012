#pragma once

#include "ProgramContext.h"
#include "SettingsLayout.h"
#include "SettingsStore.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A font as the preview list has it (name in model text, size in points).
struct PreviewFont {
    std::string Name;
    double Size = 0;
    bool Bold = false;
    bool Italic = false;

    bool operator==(const PreviewFont&) const = default;
};

// What the options dialog reads of the running main window and gives it on OK.
struct OptionsMainWindow {
    std::function<OleColor()> PreviewBackColor;
    std::function<PreviewFont()> PreviewListFont;
    std::function<void(const PreviewFont& font)> SetPreviewFont;
    std::function<void(OleColor colour)> SetPreviewBackColor;
    // Refills the tables, views and procedures lists from the data source.
    std::function<void()> DisplayDataSourceTables;
    // treMain_NodeClick with the tree's selected node: renders its preview.
    std::function<void()> RenderSelectedNode;
    std::function<void(const std::string& WarningText, long WarningNumber)> DisplayWarning;
};

// The colour and font dialogs, and the family a font name gives on this desktop.
class OptionsPickers {
public:
    virtual ~OptionsPickers() = default;
    // None when the user cancels or the dialog fails.
    virtual std::optional<OleColor> ShowColor(OleColor start) = 0;
    virtual std::optional<PreviewFont> ShowFont(const PreviewFont& start) = 0;
    // The family a font of that name actually gets ("Tahoma" may give another).
    virtual std::string FontFamilyGot(const std::string& name) = 0;
};

class frmOptions;

// The options dialog's window as its logic drives it; the Qt dialog is one.
class OptionsForm {
public:
    virtual ~OptionsForm() = default;
    // Shows the dialog modally until OK or Cancel.
    virtual void ShowModal(frmOptions& logic) = 0;
};

// One colour row of the "Preview Pane" tab: its controls and stored value.
struct ColourRow {
    std::string_view Label;
    std::string_view Swatch;
    std::string_view SetButton;
    std::string_view ResetButton;
    SettingsLayout::Setting Stored;
};

// The rows in the order of the tab: the background first, then the six text
// colours in the order of PreviewColours.
inline constexpr std::size_t ColourRowCount = 7;
inline constexpr std::array<ColourRow, ColourRowCount> ColourRows{{
    {"Background Color:", "shpBackgroundColor", "cmdSetBackgroundColor", "cmdResetBC",
     SettingsLayout::Options::PreviewBackgroundColor},
    {"Code Text:", "shpCodeTextColor", "cmdSetCodeTextColor", "cmdResetCT",
     SettingsLayout::Options::PreviewPaneCodeTextColor},
    {"Header Text:", "shpHeaderTextColor", "cmdSetHeaderTextColor", "cmdResetHT",
     SettingsLayout::Options::PreviewPaneHeaderTextColor},
    {"Hidden Text:", "shpHiddenTextColor", "cmdSetHiddenTextColor", "cmdResetHiddenText",
     SettingsLayout::Options::PreviewPaneHiddenTextColor},
    {"Comment Text:", "shpCommentTextColor", "cmdSetCommentColor", "cmdResetCommentText",
     SettingsLayout::Options::PreviewPaneCommentTextColor},
    {"Key Text:", "shpKeyTextColor", "cmdSetKeyText", "cmdResetKT",
     SettingsLayout::Options::PreviewPaneKeyTextColor},
    {"Error Text:", "shpErrorTextColor", "cmdSetErrorText", "cmdResetErrorText",
     SettingsLayout::Options::PreviewPaneErrorTextColor},
}};

// "Options": the program's own options. The data-source and start-up flags,
// the preview's colours and font; OK stores all of them and applies them to
// the main window, Cancel stores nothing. "Reset Popup Help Messages" acts at
// once.
class frmOptions {
public:
    // Each showing loads a fresh form and drops it before Show returns.
    using FormLoader = std::function<std::unique_ptr<OptionsForm>()>;

    frmOptions(ProgramContext& context, SettingsStore& settings, OptionsMainWindow mainWindow,
               OptionsPickers& pickers, FormLoader loader);

    // Loads the controls and shows the form until it closes.
    void Show();

    // What the controls hold, by their design names.
    int tabMain = 0; // 0 "General", 1 "Preview Pane"
    int chkShowSystemTables = 0;
    int chkDontShowStartup = 0;
    // The swatches, in the order of ColourRows.
    std::array<OleColor, ColourRowCount> Swatches{};
    // lblFontName: its text, and the font it is drawn in.
    std::string lblFontName;
    PreviewFont lblFontNameFont;

    void Form_Load();
    // "Set Color..." of a row: the colour dialog from the swatch's colour.
    void cmdSetColor_Click(std::size_t row);
    // "Reset" of a row: the colour the preview has when nothing is stored.
    void cmdResetColor_Click(std::size_t row);
    void cmdSetFont_Click();
    void cmdResetFont_Click();
    void cmdResetMessages_Click();
    // Stores and applies every value; the form then closes.
    void cmdOK_Click();

private:
    int StoredCheck(const SettingsLayout::Setting& setting) const;
    OleColor CurrentColour(std::size_t row) const;
    void LoadFont();
    void SetLabelFontName(const std::string& name);
    void WriteValues() const;
    void ApplyColours() const;

    ProgramContext* context_;
    SettingsStore* settings_;
    OptionsMainWindow mainWindow_;
    OptionsPickers* pickers_;
    FormLoader loader_;
};

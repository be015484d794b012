/*
 * Loads the options dialog's controls from the settings store, edits them through the colour and
 * font pickers, and on OK stores them and hands them to the main window. Show must run Form_Load
 * before the modal form, so every showing starts from the stored values and drops anything a
 * previous Cancel left in the controls. Each stored value that is missing or does not convert
 * falls back to what the main window or the program's colour set uses now. The public control
 * fields are the only state the buttons and OK share. Resetting the help messages writes to the
 * store at once, outside the OK path.
 */
#include "frmOptions.h"

#include "Conversions.h"
#include "VbError.h"

#include <cmath>

namespace {

namespace O = SettingsLayout::Options;
namespace H = SettingsLayout::Help;

// Shown through the main window's DisplayWarning on every OK, whether or not the font was changed.
constexpr char FontChangeText[] =
    "If you changed the Font for the Preview Pane you will need to re-start Verimond "
    "for the Fonts to take effect.";
constexpr long FontChangeMessage = 1;
constexpr char HelpMessagesText[] = "Help Messages appear in this dialog. They have been reset so now you "
                                    "will see all available help messages. "
                                    "You can turn off other help message by clicking 'Do not display this "
                                    "message again' below. (You cannot turn "
                                    "off this message)";
constexpr long HelpMessagesMessage = 3;

// The help-message values, in the order the reset writes them.
constexpr std::array<SettingsLayout::Setting, 6> HelpMessages{
    H::warnDataTypeRegulation, H::warnPreviewPaneFontChange, H::warnOpenDatasource,
    H::warnHelpMessages,       H::warnSPsAsMethodsInPro,     H::warnLoggingTable,
};

// The text colours of the rows after the background, in row order.
constexpr std::array<OleColor PreviewColours::*, ColourRowCount - 1> TextColours{
    &PreviewColours::PreviewPaneCodeTextColor,   &PreviewColours::PreviewPaneHeaderTextColor,
    &PreviewColours::PreviewPaneHiddenTextColor, &PreviewColours::PreviewPaneCommentTextColor,
    &PreviewColours::PreviewPaneKeyTextColor,    &PreviewColours::PreviewPaneErrorTextColor,
};

// What "Reset" of the font row sets: the design font, at 8 points.
constexpr char ResetFontName[] = "Tahoma";
constexpr double ResetFontSize = 8;

std::string BooleanText(bool value) {
    return value ? "True" : "False";
}

// Font sizes keep at most four decimals.
std::string SizeText(double size) {
    // The size is rounded before it is formatted: 10.123456 times 10000 is 101234.56, which rounds
    // to 101235, and dividing back gives 10.1235.
    return SettingsLayout::NumberText(std::round(size * 10000) / 10000);
}

// A stored Boolean; none when it is empty or no Boolean.
std::optional<bool> StoredBoolean(SettingsStore& store, const SettingsLayout::Setting& setting) {
    const std::string text = SettingsLayout::Read(store, setting);
    // Empty text counts as no value, and no conversion is tried on it.
    if (text.empty()) {
        return std::nullopt;
    }
    // A VbError from the conversion also counts as no value, so the caller keeps the preview
    // list's current style.
    try {
        return Conversions::CBool(text);
    } catch (const VbError&) {
        return std::nullopt;
    }
}

// A stored font size; none when it is empty or no size.
std::optional<double> StoredSize(SettingsStore& store) {
    const std::optional<double> size =
        SettingsLayout::ParseNumber(SettingsLayout::Read(store, O::PreviewPaneFontSize));
    // A size that does not parse, or that is zero or negative, gives no value; "0" or "-2" keeps
    // the current size.
    return size && *size > 0 ? size : std::nullopt;
}

} // namespace

frmOptions::frmOptions(ProgramContext& context, SettingsStore& settings, OptionsMainWindow mainWindow,
                       OptionsPickers& pickers, FormLoader loader)
    : context_(&context), settings_(&settings), mainWindow_(std::move(mainWindow)), pickers_(&pickers),
      loader_(std::move(loader)) {}

void frmOptions::Show() {
    // The load comes first so that the form opens on the stored values.
    Form_Load();
    loader_()->ShowModal(*this);
}

// A stored value that does not convert counts as empty: the control shows
// what the program uses now.
void frmOptions::Form_Load() {
    // Every load opens on the "General" tab.
    tabMain = 0;
    chkDontShowStartup = SettingsLayout::ReadFlag(*settings_, O::DontShowStartupDialog) ? 1 : 0;
    chkShowSystemTables = SettingsLayout::ReadFlag(*settings_, O::ShowSystemTables) ? 1 : 0;
    for (std::size_t row = 0; row < ColourRowCount; ++row) {
        // A colour that is missing or does not parse shows the colour the preview uses now.
        Swatches[row] = SettingsLayout::ParseColour(SettingsLayout::Read(*settings_, ColourRows[row].Stored))
                            .value_or(CurrentColour(row));
    }
    LoadFont();
}

OleColor frmOptions::CurrentColour(std::size_t row) const {
    // Row 0 is read from the main window. Row n from 1 up reads TextColours[n - 1] of the
    // program's colour set, so row 1 gives PreviewPaneCodeTextColor. The row must be below
    // ColourRowCount.
    return row == 0 ? mainWindow_.PreviewBackColor() : context_->Colours.*TextColours[row - 1];
}

// The label shows the family it actually got, which OK then stores.
void frmOptions::LoadFont() {
    const PreviewFont current = mainWindow_.PreviewListFont();
    const std::string name = SettingsLayout::Read(*settings_, O::PreviewPaneFontName);
    // The stored name is used when there is one, otherwise the preview list's current font; either
    // way the family is resolved before it is shown.
    SetLabelFontName(name.empty() ? current.Name : name);
    // The label text shows the resolved family, not the stored name.
    lblFontName = lblFontNameFont.Name;
    lblFontNameFont.Bold = StoredBoolean(*settings_, O::PreviewPaneFontBold).value_or(current.Bold);
    lblFontNameFont.Size = StoredSize(*settings_).value_or(current.Size);
    lblFontNameFont.Italic = StoredBoolean(*settings_, O::PreviewPaneFontItalic).value_or(current.Italic);
}

void frmOptions::SetLabelFontName(const std::string& name) {
    // The family the desktop gives may differ from the requested name, and WriteValues stores the
    // family held here.
    lblFontNameFont.Name = pickers_->FontFamilyGot(name);
}

void frmOptions::cmdSetColor_Click(std::size_t row) {
    // Swatches.at throws for a row past the seventh. A cancelled dialog leaves the swatch as it
    // was.
    if (const std::optional<OleColor> colour = pickers_->ShowColor(Swatches.at(row))) {
        Swatches[row] = *colour;
    }
}

void frmOptions::cmdResetColor_Click(std::size_t row) {
    // The design defaults, not the current colours: the design background for row 0, and for the
    // other rows the member of a default-built PreviewColours.
    Swatches.at(row) = row == 0 ? PreviewDesignBackColor : PreviewColours{}.*TextColours[row - 1];
}

void frmOptions::cmdSetFont_Click() {
    // The dialog opens on the label's text and its font style.
    const std::optional<PreviewFont> font = pickers_->ShowFont({.Name = lblFontName,
                                                                .Size = lblFontNameFont.Size,
                                                                .Bold = lblFontNameFont.Bold,
                                                                .Italic = lblFontNameFont.Italic});
    if (!font) {
        return;
    }
    // The label is drawn in the resolved family, while its text keeps the name the user picked.
    SetLabelFontName(font->Name);
    lblFontName = font->Name;
    lblFontNameFont.Bold = font->Bold;
    lblFontNameFont.Italic = font->Italic;
    lblFontNameFont.Size = font->Size;
}

void frmOptions::cmdResetFont_Click() {
    // Like a pick in the font dialog, the label is drawn in the family "Tahoma" resolves to and
    // keeps "Tahoma" as its text.
    SetLabelFontName(ResetFontName);
    lblFontName = ResetFontName;
    lblFontNameFont.Size = ResetFontSize;
    lblFontNameFont.Bold = false;
    lblFontNameFont.Italic = false;
}

// Stored at once; Cancel does not undo it.
void frmOptions::cmdResetMessages_Click() {
    // Each of the six help messages is stored as "0", in the order of HelpMessages.
    for (const SettingsLayout::Setting& message : HelpMessages) {
        SettingsLayout::Write(*settings_, message, "0");
    }
    mainWindow_.DisplayWarning(HelpMessagesText, HelpMessagesMessage);
}

void frmOptions::cmdOK_Click() {
    // The values are stored first. The main window then gets the font and refills its lists, and
    // the new background and text colours are set before the selected node is rendered again.
    WriteValues();
    mainWindow_.SetPreviewFont(lblFontNameFont);
    mainWindow_.DisplayDataSourceTables();
    mainWindow_.SetPreviewBackColor(Swatches[0]);
    ApplyColours();
    mainWindow_.RenderSelectedNode();
    mainWindow_.DisplayWarning(FontChangeText, FontChangeMessage);
}

// Every value, changed or not.
void frmOptions::WriteValues() const {
    SettingsStore& store = *settings_;
    // The check boxes are stored as their integer value, "0" or "1".
    SettingsLayout::Write(store, O::DontShowStartupDialog, std::to_string(chkDontShowStartup));
    SettingsLayout::Write(store, O::ShowSystemTables, std::to_string(chkShowSystemTables));
    for (std::size_t row = 0; row < ColourRowCount; ++row) {
        // Each colour is stored as the decimal text of its OleColor value.
        SettingsLayout::Write(store, ColourRows[row].Stored, std::to_string(Swatches[row]));
    }
    // The stored name is the resolved family, which is what LoadFont reads back next time.
    SettingsLayout::Write(store, O::PreviewPaneFontName, lblFontNameFont.Name);
    SettingsLayout::Write(store, O::PreviewPaneFontSize, SizeText(lblFontNameFont.Size));
    SettingsLayout::Write(store, O::PreviewPaneFontBold, BooleanText(lblFontNameFont.Bold));
    SettingsLayout::Write(store, O::PreviewPaneFontItalic, BooleanText(lblFontNameFont.Italic));
}

void frmOptions::ApplyColours() const {
    // Row 0 is left out because the background goes to the main window through SetPreviewBackColor
    // in cmdOK_Click; rows 1 to 6 go into the program's colour set.
    for (std::size_t row = 1; row < ColourRowCount; ++row) {
        context_->Colours.*TextColours[row - 1] = Swatches[row];
    }
}

#pragma once

#include "ProgramContext.h"
#include "RegistryAccess.h"
#include "SettingsStore.h"

#include <optional>
#include <string>
#include <string_view>

// Every value of the program's settings key: its section, its name and the
// text its readers take when it is empty. Readers and writers go through
// here and RegistryAccess, so a value's form and default are stated once.
namespace SettingsLayout {

struct Setting {
    std::string_view Section;
    std::string_view Name;
    std::string_view Default; // what an empty value reads as; "" when the reader decides
};

// Sections. The project defaults and the help messages are spelled with a
// leading backslash, as they are written; the store keeps them as one section
// with the plain spelling.
inline constexpr std::string_view OptionsSection = "Options";
inline constexpr std::string_view ProjectDefaultsSection = "\\Options";
inline constexpr std::string_view WindowSection = "Window";
inline constexpr std::string_view ZoomWindowSection = "ZoomWindow";
inline constexpr std::string_view HelpSection = "\\Help";
inline constexpr std::string_view GenerateCodeSection = "GenerateCodeSettings";

// Options: colours are 32-bit signed decimal 0x00BBGGRR values or system
// colours (negative); "1"/"0" values count only as "1".
namespace Options {
inline constexpr Setting PreviewPaneCodeTextColor{OptionsSection, "PreviewPaneCodeTextColor", "0"};
inline constexpr Setting PreviewPaneHeaderTextColor{OptionsSection, "PreviewPaneHeaderTextColor", "16711680"};
inline constexpr Setting PreviewPaneHiddenTextColor{OptionsSection, "PreviewPaneHiddenTextColor",
                                                    "-2147483631"};
inline constexpr Setting PreviewPaneCommentTextColor{OptionsSection, "PreviewPaneCommentTextColor", "32768"};
inline constexpr Setting PreviewPaneKeyTextColor{OptionsSection, "PreviewPaneKeyTextColor", "32896"};
inline constexpr Setting PreviewPaneErrorTextColor{OptionsSection, "PreviewPaneErrorTextColor", "192"};
inline constexpr Setting PreviewBackgroundColor{OptionsSection, "PreviewBackgroundColor",
                                                ""};                                     // design background
inline constexpr Setting PreviewPaneFontName{OptionsSection, "PreviewPaneFontName", ""}; // design font
inline constexpr Setting PreviewPaneFontSize{OptionsSection, "PreviewPaneFontSize", ""};
inline constexpr Setting PreviewPaneFontBold{OptionsSection, "PreviewPaneFontBold", ""};
inline constexpr Setting PreviewPaneFontItalic{OptionsSection, "PreviewPaneFontItalic", ""};
inline constexpr Setting ShowSystemTables{OptionsSection, "ShowSystemTables", "0"};
inline constexpr Setting DontShowStartupDialog{OptionsSection, "DontShowStartupDialog", "0"};
inline constexpr Setting RecentFileCount{OptionsSection, "RecentFileCount",
                                         "10"}; // written at once when empty
} // namespace Options

// The settings a new project starts with: "True"/"False" values and texts.
namespace ProjectDefaults {
inline constexpr Setting Author{ProjectDefaultsSection, "Author", ""};
inline constexpr Setting UseTransactions{ProjectDefaultsSection, "UseTransactions", "True"};
inline constexpr Setting WrapperClassName{ProjectDefaultsSection, "WrapperClassName", "Auto"};
inline constexpr Setting MakeWebCompatible{ProjectDefaultsSection, "MakeWebCompatible", "False"};
inline constexpr Setting DoNotExposeChildrenMethods{ProjectDefaultsSection, "DoNotExposeChildrenMethods",
                                                    "True"};
inline constexpr Setting TrackPropertyChanges{ProjectDefaultsSection, "TrackPropertyChanges", "True"};
inline constexpr Setting WriteErrorsToApplicationLog{ProjectDefaultsSection, "WriteErrorsToApplicationLog",
                                                     "True"};
inline constexpr Setting AutoSave{ProjectDefaultsSection, "AutoSave", "True"};
inline constexpr Setting MTSEnabled{ProjectDefaultsSection, "MTSEnabled", "True"};
inline constexpr Setting ClassPrefix{ProjectDefaultsSection, "ClassPrefix", ""};
inline constexpr Setting ModulePrefix{ProjectDefaultsSection, "ModulePrefix", ""};
inline constexpr Setting FormPrefix{ProjectDefaultsSection, "FormPrefix", ""};
// Variable prefixes by type, in the order a new project reads them.
inline constexpr Setting Boolean{ProjectDefaultsSection, "Boolean", ""};
inline constexpr Setting Byte{ProjectDefaultsSection, "Byte", ""};
inline constexpr Setting Collection{ProjectDefaultsSection, "Collection", ""};
inline constexpr Setting Currency{ProjectDefaultsSection, "Currency", ""};
inline constexpr Setting Date{ProjectDefaultsSection, "Date", ""};
inline constexpr Setting Double{ProjectDefaultsSection, "Double", ""};
inline constexpr Setting Integer{ProjectDefaultsSection, "Integer", ""};
inline constexpr Setting Long{ProjectDefaultsSection, "Long", ""};
inline constexpr Setting Single{ProjectDefaultsSection, "Single", ""};
inline constexpr Setting String{ProjectDefaultsSection, "String", ""};
inline constexpr Setting Variant{ProjectDefaultsSection, "Variant", ""};
inline constexpr Setting Object{ProjectDefaultsSection, "Object", ""};
inline constexpr Setting Other{ProjectDefaultsSection, "Other", ""};
} // namespace ProjectDefaults

// The main window's placement (twips) and panes. Empty sizes default to parts
// of the screen or window, which the reader supplies.
namespace Window {
inline constexpr Setting WindowState{WindowSection, "WindowState", "2"}; // 0 normal, 1 minimised, 2 maximised
inline constexpr Setting Top{WindowSection, "Top", "0"};
inline constexpr Setting Left{WindowSection, "Left", "0"};
inline constexpr Setting Height{WindowSection, "Height", ""}; // 0.8 x the screen's height
inline constexpr Setting Width{WindowSection, "Width", ""};   // 0.8 x the screen's width
inline constexpr Setting DisplayPreview{WindowSection, "DisplayPreview", "True"};
inline constexpr Setting DisplayDatasource{WindowSection, "DisplayDatasource", "True"};
inline constexpr Setting PreviewWidth{WindowSection, "PreviewWidth", ""};       // 0.6 x the window's width
inline constexpr Setting DatasourceWidth{WindowSection, "DatasourceWidth", ""}; // the pane's own width
inline constexpr Setting PreviewLeft{WindowSection, "PreviewLeft", ""};         // written only
inline constexpr Setting DatasourceLeft{WindowSection, "DatasourceLeft", ""};   // written only
} // namespace Window

// The zoom window's placement; empty sizes are 0.3 x the screen's.
namespace ZoomWindow {
inline constexpr Setting WindowState{ZoomWindowSection, "WindowState", "0"};
inline constexpr Setting Top{ZoomWindowSection, "Top", ""};
inline constexpr Setting Left{ZoomWindowSection, "Left", ""};
inline constexpr Setting Height{ZoomWindowSection, "Height", ""};
inline constexpr Setting Width{ZoomWindowSection, "Width", ""};
} // namespace ZoomWindow

// Help messages switched off: "1" hides the message, anything else shows it.
namespace Help {
inline constexpr Setting warnDataTypeRegulation{HelpSection, "warnDataTypeRegulation", "0"};
inline constexpr Setting warnPreviewPaneFontChange{HelpSection, "warnPreviewPaneFontChange", "0"};
inline constexpr Setting warnOpenDatasource{HelpSection, "warnOpenDatasource", "0"};
inline constexpr Setting warnHelpMessages{HelpSection, "warnHelpMessages", "0"};
inline constexpr Setting warnSPsAsMethodsInPro{HelpSection, "warnSPsAsMethodsInPro", "0"};
inline constexpr Setting warnLoggingTable{HelpSection, "warnLoggingTable", "0"};
} // namespace Help

// The generation wizard's last choices.
namespace GenerateCodeSettings {
inline constexpr Setting Prompt{GenerateCodeSection, "Prompt", "True"};
inline constexpr Setting Leave{GenerateCodeSection, "Leave", "False"};
inline constexpr Setting Overwrite{GenerateCodeSection, "Overwrite", "False"};
inline constexpr Setting AutoCompile{GenerateCodeSection, "AutoCompile", "1"};
} // namespace GenerateCodeSettings

// The stored text; a missing value and a lone blank (how an empty value is
// stored) both read as empty.
std::string Read(const RegistryAccess& registry, const Setting& setting);
std::string Read(SettingsStore& store, const Setting& setting);
// The stored text, or the setting's default when it is empty.
std::string ReadOrDefault(SettingsStore& store, const Setting& setting);
// Stores a text; the empty text is stored as one blank.
void Write(SettingsStore& store, const Setting& setting, const std::string& value);

// A decimal number in the C locale ("8.25" everywhere), blanks around
// ignored; none for anything else.
std::optional<double> ParseNumber(std::string_view text);
// A number as settings store it: whole numbers without a fraction, a point
// before a fraction whatever the user's locale.
std::string NumberText(double value);

// A number value: the stored number, else (empty or no number) the fallback.
double ReadNumber(SettingsStore& store, const Setting& setting, double fallback);

// A colour as stored: a whole number, signed or (written by hand) unsigned
// 32-bit; none for anything else.
std::optional<OleColor> ParseColour(std::string_view text);

// A colour value: the stored 32-bit number, else (empty or no number) its default.
OleColor ReadColour(SettingsStore& store, const Setting& setting);

// A "1"/"0" value that counts only as "1".
bool ReadFlag(const RegistryAccess& registry, const Setting& setting);
bool ReadFlag(SettingsStore& store, const Setting& setting);

// A "True"/"False" value: the Boolean text or a number (0 False); empty gives
// the default. Anything else raises VbError 13 "Type mismatch".
bool ReadBoolean(SettingsStore& store, const Setting& setting);

// The six preview text colours.
PreviewColours ReadPreviewColours(SettingsStore& store);

// The length of the recent-file lists: an empty value is written "10" and
// read as 10; a value that is no whole number reads as 10.
int ReadRecentFileCount(SettingsStore& store);

} // namespace SettingsLayout

/*
 * Looks up each help message's switch-off setting and skips the message when that setting is "1".
 * Otherwise it shows a freshly loaded form and stores "1" when the user ticks the box.
 */
#include "frmWarning.h"

#include "SettingsLayout.h"

#include <optional>

namespace {

// Only the message about resetting the help messages cannot be switched off.
constexpr long HelpMessagesReset = 3;

// Number 4, any number above 5 and any negative number have no setting.
std::optional<SettingsLayout::Setting> SettingOf(long WarningNumber) {
    namespace H = SettingsLayout::Help;
    switch (WarningNumber) {
    case 0:
        return H::warnDataTypeRegulation;
    case 1:
        return H::warnPreviewPaneFontChange;
    case 2:
        return H::warnOpenDatasource;
    case 3:
        return H::warnHelpMessages;
    case 5:
        return H::warnLoggingTable;
    default:
        return std::nullopt;
    }
}

} // namespace

frmWarning::frmWarning(SettingsStore& settings, FormLoader loader)
    : settings_(&settings), loader_(std::move(loader)) {}

void frmWarning::DisplayWarning(const std::string& WarningText, long WarningNumber) {
    DoNotLoad = false;
    const std::optional<SettingsLayout::Setting> setting = SettingOf(WarningNumber);
    // Only exactly "1" switches a message off.
    if (setting && SettingsLayout::Read(*settings_, *setting) == "1") {
        DoNotLoad = true;
        return;
    }
    // Number 3 shows the box disabled; every other number lets the user tick it.
    const bool canSwitchOff = WarningNumber != HelpMessagesReset;
    const bool ticked = loader_()->ShowModal(WarningText, canSwitchOff);
    if (setting && ticked) {
        SettingsLayout::Write(*settings_, *setting, "1");
    }
}

#pragma once

#include "SettingsStore.h"

#include <functional>
#include <memory>
#include <string>

// The help message's window as frmWarning drives it; the Qt dialog is one.
class WarningForm {
public:
    virtual ~WarningForm() = default;
    // Shows the text modally until OK; true when "Do Not Show This Message
    // Again" is ticked then. A box that cannot be ticked is disabled.
    virtual bool ShowModal(const std::string& WarningText, bool DoNotShowEnabled) = 0;
};

// Help messages that explain a feature the first time the user meets it,
// until the user switches a message off. Numbers 0 to 3 and 5 have a value of
// the settings' Help section; number 3 cannot be switched off; any other
// number is always shown and stores nothing.
class frmWarning {
public:
    // Each showing loads a fresh form, so its box starts unticked.
    using FormLoader = std::function<std::unique_ptr<WarningForm>()>;

    frmWarning(SettingsStore& settings, FormLoader loader);

    // True after a call whose message was switched off and not shown.
    bool DoNotLoad = false;

    void DisplayWarning(const std::string& WarningText, long WarningNumber);

private:
    SettingsStore* settings_;
    FormLoader loader_;
};

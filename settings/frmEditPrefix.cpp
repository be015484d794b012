/*
 * Holds the prefix editor's state: Show fills the label from VariableType and the box from Prefix,
 * then lets the form run modally. OK copies a valid typed prefix back, Cancel marks Cancelled, and
 * both clear Shown.
 */
#include "frmEditPrefix.h"

#include <algorithm>

std::string PrefixInfoText(const std::string& VariableType) {
    static constexpr std::string_view placeholder = "[VT]";
    std::string text = frmEditPrefix::DesignInfo;
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + VariableType.size())) {
        text.replace(at, placeholder.size(), VariableType);
    }
    return text;
}

void frmEditPrefix::Show() {
    Form_Load();
    Shown = true;
    if (loader_) {
        loader_()->ShowModal(*this);
    }
}

void frmEditPrefix::Form_Load() {
    Cancelled = false;
    lblInfo = PrefixInfoText(VariableType);
    if (txtPrefix != Prefix) {
        txtPrefix_Change(Prefix);
    }
}

void frmEditPrefix::txtPrefix_Change(const std::string& text) {
    txtPrefix = text;
    ValidatePrefixText();
}

// Only "a" to "z" pass; the empty prefix passes too.
void frmEditPrefix::ValidatePrefixText() {
    cmdOKEnabled = std::ranges::all_of(txtPrefix, [](char c) { return c >= 'a' && c <= 'z'; });
}

void frmEditPrefix::cmdOK_Click() {
    if (!cmdOKEnabled) {
        return;
    }
    Prefix = txtPrefix;
    Cancelled = false;
    Shown = false;
}

void frmEditPrefix::cmdCancel_Click() {
    Cancelled = true;
    Shown = false;
}

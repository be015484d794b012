/*
 * Manages the variable and file prefix defaults of the project properties dialog. Variable
 * prefixes live in lstPrefixes rows, one per VariablePrefixTypes entry, filled from the project
 * defaults section. Rows are edited one at a time in a prefix editor. They can then be stored as
 * user defaults, reset to built-ins and reloaded, or committed into the project through each
 * type's member pointer. File prefixes are stored straight from their text boxes, and resetting
 * them writes the built-ins both to storage and to the boxes. Every write goes through
 * StoreDefault.
 */
#include "MOXProject.h"
#include "ProjectPropertiesDesign.h"
#include "RegistryAccess.h"
#include "SettingsLayout.h"
#include "frmProjectProperties.h"

#include <algorithm>

namespace {

// The new-project defaults' key: the settings key path joined with
// "\Options", which names the Options section.
std::string DefaultsKey() {
    return std::string(ProgramSettingsKey) + "\\Options";
}

const VariablePrefixType& PrefixTypeNamed(std::string_view name) {
    return *std::ranges::find_if(VariablePrefixTypes, [name](const auto& type) { return type.Name == name; });
}

struct FilePrefix {
    const char* Box;
    const char* ValueName;
    const char* BuiltIn;
};
// Each row ties a text box to the name of its stored value and to the built-in value that a reset
// writes.
constexpr std::array<FilePrefix, 3> FilePrefixes{{
    {"txtClass", "ClassPrefix", ""},
    {"txtModule", "ModulePrefix", ""},
    {"txtForms", "FormPrefix", "frm"},
}};

} // namespace

// A stored lone blank is how an empty prefix is stored: it reads as empty.
void frmProjectProperties::LoadPrefixesFromRegistry() {
    const RegistryAccess registry(*settings_);
    // Clearing first means a reload, as after a restore, replaces the rows rather than adding to
    // them.
    lstPrefixes.clear();
    for (const VariablePrefixType& type : VariablePrefixTypes) {
        const SettingsLayout::Setting stored{SettingsLayout::ProjectDefaultsSection, type.Name, ""};
        // Key and shown text are both the type's name; PrefixOfRow matches on that key.
        lstPrefixes.push_back({type.Name, type.Name, type.Image, SettingsLayout::Read(registry, stored)});
    }
}

bool frmProjectProperties::StoreDefault(const std::string& name, const std::string& value) {
    // Returns whether the registry update succeeded; the callers that show a result box fold these
    // results into one flag.
    return RegistryAccess(*settings_).UpdateKey(RegistryRoots::HKEY_CURRENT_USER, DefaultsKey(), name, value);
}

void frmProjectProperties::ShowDefaultsBox(bool saved, const char* savedText, const char* savedTitle,
                                           const char* failedText, const char* failedTitle) {
    context_->MessageBox({.Text = saved ? savedText : failedText,
                          .Title = saved ? savedTitle : failedTitle,
                          .Icon = MsgIcon::Information});
}

// A fresh editor for every edit; the row takes its prefix only after OK.
void frmProjectProperties::lstPrefixes_DblClick() {
    // An index outside the list, such as -1, makes the double click do nothing.
    if (SelectedPrefix < 0 || SelectedPrefix >= static_cast<int>(lstPrefixes.size())) {
        return;
    }
    PrefixRow& row = lstPrefixes[static_cast<std::size_t>(SelectedPrefix)];
    frmEditPrefix editor(services_.EditPrefixLoader);
    editor.VariableType = row.Text;
    editor.Prefix = row.Prefix;
    editor.Show();
    if (!editor.Cancelled) {
        row.Prefix = editor.Prefix;
    }
}

const std::string& frmProjectProperties::PrefixOfRow(std::string_view key) const {
    return std::ranges::find_if(lstPrefixes, [key](const PrefixRow& row) { return row.Key == key; })->Prefix;
}

// Every write is tried; a refused one turns the box into the failure box.
void frmProjectProperties::cmdSetAsDefault_Click() {
    bool saved = true;
    for (const char* type : VariablePrefixWriteOrder) {
        // StoreDefault is on the left of the && so that it still runs after an earlier failure.
        // With saved on the left, the first false would skip every later write.
        saved = StoreDefault(type, PrefixOfRow(type)) && saved;
    }
    ShowDefaultsBox(saved, "Defaults have been saved.", "Defaults Saved", "The defaults could not be saved.",
                    "Defaults Not Saved");
}

void frmProjectProperties::cmdRestorePrefixes_Click() {
    for (const char* type : VariablePrefixWriteOrder) {
        // Write results are ignored here; the reload then shows whatever the registry actually
        // holds.
        StoreDefault(type, PrefixTypeNamed(type).BuiltIn);
    }
    LoadPrefixesFromRegistry();
}

void frmProjectProperties::cmdSetDefaults_Click() {
    bool saved = true;
    for (const FilePrefix& prefix : FilePrefixes) {
        // Same operand order as in cmdSetAsDefault_Click, so every box is stored even after a
        // failed write.
        saved = StoreDefault(prefix.ValueName, Control(prefix.Box).Text) && saved;
    }
    ShowDefaultsBox(saved, "The file prefix defaults have been saved.", "File Prefixes Stored",
                    "The file prefix defaults could not be saved.", "File Prefixes Not Stored");
}

void frmProjectProperties::cmdRestoreDefaults_Click() {
    for (const FilePrefix& prefix : FilePrefixes) {
        StoreDefault(prefix.ValueName, prefix.BuiltIn);
    }
    // The boxes are set from the built-ins directly rather than reread from storage, so they
    // change even if a write failed.
    for (const FilePrefix& prefix : FilePrefixes) {
        Put(prefix.Box, prefix.BuiltIn);
    }
}

// The rows are found by key, whatever their order.
void frmProjectProperties::CommitPrefixes() {
    MOXProject& project = Project();
    for (const char* type : VariablePrefixWriteOrder) {
        // Setting is a pointer to a MOXProject member, so each type writes its row's prefix into
        // its own field of the project.
        project.*PrefixTypeNamed(type).Setting = PrefixOfRow(type);
    }
}

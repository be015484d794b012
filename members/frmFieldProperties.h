#pragma once

#include "JOVClass.h"
#include "MOXProperty.h"
#include "ProgramContext.h"
#include "Variant.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The state of a control as the form shows it; the dialog renders it.
struct FormControl {
    bool Enabled = true;
};

// A check box: 0 cleared, 1 ticked, 2 grey (set only by code). A new value
// runs its Click rule, given through frmFieldProperties::SetValue.
struct FormCheckBox {
    int Value = 0;
    bool Enabled = true;
    std::function<void()> Click;
};

struct FormTextBox {
    std::string Text;
    bool Enabled = true;
};

struct FormComboItem {
    std::string Key;
    std::string Text;
};

// A combo: items with key and text and the selected one (-1 for none), or
// the typed text of one without items.
struct FormCombo {
    std::vector<FormComboItem> Items;
    int ListIndex = -1;
    std::string Text;
    bool Enabled = true;
};

// The tabs of tabMain.
namespace FieldPropertiesTab {
inline constexpr int FieldProperties = 0;
inline constexpr int LookupSettings = 1;
inline constexpr int Formatting = 2;
} // namespace FieldPropertiesTab

// The field property dialog "Field Properties": one property of the class
// under edit that stands for a column of its table. Nothing reaches the
// model before OK; OK writes every setting at once, Cancel nothing.
class frmFieldProperties {
public:
    // Formats a sample value with a format expression; none when it cannot.
    using FormatEngine = std::function<std::optional<std::string>(const Variant&, const std::string&)>;

    explicit frmFieldProperties(const ProgramContext& context);
    frmFieldProperties(const frmFieldProperties&) = delete;
    frmFieldProperties& operator=(const frmFieldProperties&) = delete;

    // Set by the caller before the load.
    std::shared_ptr<MOXProperty> Field; // an item of Class's MOXProperties
    std::shared_ptr<JOVClass> Class;
    bool EditLookups = false; // open on the "&Lookup Settings" tab
    // True after Cancel, False after a completed OK.
    bool Cancelled = false;

    // The samples' engine (the language's Format in English (United States))
    // and clock.
    FormatEngine Format;
    std::function<Variant::Date()> Now;

    // The form and its controls.
    int SelectedTab = FieldPropertiesTab::FieldProperties;
    bool FormattingTabVisible = true;
    bool CancelButton = false;   // cmdCancel answers Esc
    std::string FirstInTabOrder; // the control that has the focus when the form opens
    std::string FocusControl;    // a control a refused OK gives the focus; the dialog clears it
    bool Hidden = false;         // OK or Cancel ended the show

    FormTextBox txtFieldName;
    FormTextBox txtFieldDataType;
    FormCheckBox chkAddFieldToClass;
    FormControl fraProperties;
    FormTextBox txtPropertyName;
    FormCombo cmbDataType;
    FormCheckBox chkPropertyGet;
    FormCheckBox chkPropertyLetSet;
    FormCheckBox chkDefaultProperty;
    FormCheckBox chkIsNullable;
    FormControl fraFieldLength;
    FormCheckBox chkEnforceMaxLength;
    FormTextBox txtMaxLength{"0"};
    FormControl lblChars;
    FormCheckBox chkDisplayTruncationMessage;
    FormControl fraJoin;
    FormCheckBox chkFormatOnGet;
    FormCheckBox chkFormatOnLet;
    FormCombo cmbFormatGet;
    FormCombo cmbFormatLet;
    std::array<std::string, 2> txtInput;                            // sample inputs: 0 Get, 1 Let
    std::array<std::string, 2> lblSampleOutput{"<none>", "<none>"}; // sample outputs

    void Form_Load();
    void FillDataTypeList();

    // Gives a check box a value; a new value runs its Click rule.
    void SetValue(FormCheckBox& box, int value);
    // Selects a tab; another tab than the selected one runs the tab rule.
    void SelectTab(int index);

    // The event handlers; the dialog calls them after putting the person's
    // input into the state.
    void cmbDataType_Click();
    void txtPropertyName_LostFocus();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbFormatGet_Change() { UpdateFormatSample(false); }
    void cmbFormatLet_Change() { UpdateFormatSample(true); }
    void txtInput_Change(int index) { UpdateFormatSample(index == 1); }

    // Shows what the format of one side makes of its sample input, or of the
    // selected type's sample value while the input is empty.
    void UpdateFormatSample(bool IsLet);

private:
    // The Click rules of the check boxes.
    void chkAddFieldToClass_Click();
    void chkPropertyGet_Click();
    void chkPropertyLetSet_Click();
    void chkEnforceMaxLength_Click();
    void chkIsNullable_Click();
    void chkDefaultProperty_Click();
    void chkFormatOnGet_Click();
    void chkFormatOnLet_Click();
    void tabMain_Click();

    void EnableLengthControls();
    void DisableLengthControls();
    std::string SelectedTypeText() const;
    void SelectType(int index);
    int TypeIndexOfKey(const std::string& key) const;
    Variant SampleValue() const;
    void SetFormatText(FormCombo& combo, const std::string& text, bool IsLet);

    // The load's steps of the lookup settings and the commit's; the
    // "&Lookup Settings" tab is not built yet, so a stored lookup stays as
    // it is.
    void LoadLookupSettings();
    bool CommitLookupSettings();

    std::optional<std::int32_t> ReadMaxLength() const;
    void RefuseMaxLength();
    void Rename(const std::string& newName);
    void WriteSettings(std::int32_t maxLength);
    void WriteDefaultProperty();

    const ProgramContext* context_;
    std::string savedTypeKey_; // the type selected before "Allow Property to be Null" forced Variant
};

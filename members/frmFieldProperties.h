#pragma once

#include "ControlState.h"
#include "DataSourceConnection.h"
#include "JOVClass.h"
#include "MOXProperty.h"
#include "ProgramContext.h"
#include "Variant.h"
#include "db/Catalog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FormComboItem {
    std::string Key;
    std::string Text;
    std::string Image; // picture and selected picture; empty for none
};

// A row of the lookup column list: Key is the column's cleaned name, Text
// the alias ("Property Alias"), FieldName the column as the data source
// gives it ("Field Name"), Tag its type name.
struct LookupRow {
    std::string Key;
    std::string Text;
    std::string FieldName;
    std::string Tag;
    bool Checked = false;
};

struct FormLookupList {
    std::vector<LookupRow> Rows;
    bool Enabled = true;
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

    // The lookup settings read the data source through the program's connection.
    frmFieldProperties(const ProgramContext& context, const DataSourceConnection& connection);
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
    std::array<TabState, 3> Tabs{{{"&Field Properties"}, {"&Lookup Settings"}, {"F&ormatting"}}};
    bool CancelButton = false;   // cmdCancel answers Esc
    std::string FirstInTabOrder; // the control that has the focus when the form opens
    std::string FocusControl;    // a control a refused OK gives the focus; the dialog clears it
    bool Hidden = false;         // OK or Cancel ended the show

    ControlState txtFieldName;
    ControlState txtFieldDataType;
    ControlState chkAddFieldToClass;
    ControlState fraProperties;
    ControlState txtPropertyName;
    FormCombo cmbDataType;
    ControlState chkPropertyGet;
    ControlState chkPropertyLetSet;
    ControlState chkDefaultProperty;
    ControlState chkIsNullable;
    ControlState fraFieldLength;
    ControlState chkEnforceMaxLength;
    ControlState txtMaxLength;
    ControlState lblChars;
    ControlState chkDisplayTruncationMessage;
    ControlState fraJoin;
    FormCombo cmbTable;
    FormCombo cmbField;
    ControlState chkUseOuterJoin;
    FormLookupList lstFields;
    ControlState chkFormatOnGet;
    ControlState chkFormatOnLet;
    FormCombo cmbFormatGet;
    FormCombo cmbFormatLet;
    std::array<std::string, 2> txtInput;                            // sample inputs: 0 Get, 1 Let
    std::array<std::string, 2> lblSampleOutput{"<none>", "<none>"}; // sample outputs

    void Form_Load();
    void FillDataTypeList();
    // The lookup tables, "<none>" first and selected, then the table rule.
    void FillLookupTableList();
    // Reads the selected table's columns and one-column primary key into
    // the join list and the column list.
    void LoadLookupTableFields();

    // The controls above that the window shows through the shared renderer,
    // in design order.
    std::vector<const ControlState*> Controls() const;

    // Gives a check box a value (0 cleared, 1 ticked, 2 grey, set only by
    // code); a new value runs its Click rule.
    void SetValue(ControlState& box, int value);
    // Selects a tab; another tab than the selected one runs the tab rule.
    void SelectTab(int index);

    // The event handlers; the dialog calls them after putting the person's
    // input into the state.
    void cmbDataType_Click();
    void txtPropertyName_LostFocus();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbTable_Click();
    void cmbField_Click();
    // The alias check at the end of an edit of a row's text; false refuses
    // the text and the row keeps its own.
    bool lstFields_AfterLabelEdit(int row, const std::string& NewString);
    // While the column list has the focus Esc ends an edit, not the dialog.
    void lstFields_GotFocus() { CancelButton = false; }
    void lstFields_LostFocus() { CancelButton = true; }
    void cmbFormatGet_Change() { UpdateFormatSample(false); }
    void cmbFormatLet_Change() { UpdateFormatSample(true); }
    void txtInput_Change(int index) { UpdateFormatSample(index == 1); }

    // Shows what the format of one side makes of its sample input, or of the
    // selected type's sample value while the input is empty.
    void UpdateFormatSample(bool IsLet);

private:
    // The Click rules of the check boxes.
    void RunClickRule(const ControlState& box);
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

    // The load's restoring of a stored lookup, each step that fails skipped.
    void LoadLookupSettings();
    void ApplyTableRule();
    // The aliases the lookup step of OK registers: the ticked rows' texts,
    // none when the table or the join field is "<none>".
    std::vector<std::string> AliasesToRegister() const;
    // Whether the class's registry takes the new name (when it changes) and
    // the aliases, its old name and, when freeingLookup, this property's own
    // lookup names being freed first; the first clash shows "Duplicate Member
    // Name".
    bool RegistryTakes(const std::string& newName, const std::vector<std::string>& aliases,
                       bool freeingLookup) const;
    void RemoveLookupFields();
    void CommitLookupSettings();
    void ReadLookupColumns(const std::vector<db::EmptyField>& fields);
    void AddJoinKey();
    void ApplyJoinRule();
    static bool SelectKey(FormCombo& combo, const std::string& key);

    std::optional<std::int32_t> ReadMaxLength() const;
    void RefuseMaxLength();
    void Rename(const std::string& newName);
    void WriteSettings(std::int32_t maxLength);
    void WriteDefaultProperty();

    const ProgramContext* context_;
    const DataSourceConnection* connection_;
    bool loading_ = false; // a failed column read during the load is only skipped
    // The load could not read the table list or the stored table's columns.
    bool unreadLookup_ = false;
    std::string savedTypeKey_; // the type selected before "Allow Property to be Null" forced Variant
};

/*
 * Offers the three built-in Boolean properties and adds each picked one to the class as a public
 * Boolean, marked both as built-in and as added to the class. Modified and FormatProperties need
 * only a writable editor; Deleted also needs a table name.
 */
#include "frmBuiltInProperties.h"

#include <array>
#include <memory>

namespace {

bool Writable(const EditorState& state) {
    return !state.ReadOnly;
}

// Deleted concerns a database record, so it also needs the editor's own TableName. The class's
// table name is not checked here.
bool WritableWithTable(const EditorState& state) {
    return !state.ReadOnly && !state.TableName.empty();
}

// The catalogue in the order the list offers it.
constexpr std::array<BuiltInEntry, 3> Catalogue{{
    {"Modified", "Reflects 'True' when any property value in this class has changed.", Writable},
    {"Deleted", "Reflects 'True' when the database record is marked for deletion.", WritableWithTable},
    {"FormatProperties", "Turn Property Formatting on or off for this class. (Default = On)", Writable},
}};

constexpr BuiltInPickerLayout PropertiesLayout{
    .FormName = "frmBuiltInProperties",
    .Caption = "Select Built-in Property",
    .Instruction = "Select one or more of the built-in properties to add to the Property List:",
    .ListName = "lstProperties",
    .NameColumn = "Property Name",
    .Icon = "PropertyPlus",
    .OKLeft = 5340,
};

} // namespace

frmBuiltInProperties::frmBuiltInProperties(const ProgramContext& context, EditorState& state,
                                           EditorView& view)
    : BuiltInPicker(context, state, view, PropertiesLayout) {
    for (const BuiltInEntry& entry : Catalogue) {
        Offer(entry, true);
    }
}

// Every picked property has the same shape and differs only in its name, which comes from the row
// text. AddRegistered files it under that name in the class's property list.
void frmBuiltInProperties::AddSelected(const BuiltInRow& row) {
    auto property = std::make_shared<MOXProperty>();
    property->PropertyName = row.Text;
    property->DataType = "Boolean";
    property->Scope = "Public";
    property->PlusProperty = true;
    property->AddToClass = true;
    AddRegistered(*Class().MOXProperties(), property, row.Text);
}

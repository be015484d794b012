/*
 * Drives the additional property dialog: Form_Load fills the type list, then either creates a
 * property with default settings or clones the edited one and shows its values. Each setter stores
 * a control's value and refreshes OK, which needs both a name and a type text. OK cleans the name
 * and saves through SaveMember, writing the other settings only after the name is accepted; a
 * refused new name returns to the box with the focus. Cancel on an edit copies the clone back over
 * the property.
 */
#include "frmAddEditProperty.h"

#include "CleanMemberName.h"
#include "DataTypeItems.h"
#include "DefaultMember.h"
#include "JOVClasses.h"

namespace {

// The key the Variant item carries in the type list; a new property starts on that item.
constexpr const char* VariantKey = ":11";

} // namespace

frmAddEditProperty::frmAddEditProperty(const ProgramContext& context) : context_(&context) {}

std::vector<const ControlState*> frmAddEditProperty::Controls() const {
    return {&chkPropertyGet, &chkPropertyLetSet, &chkDefaultProperty, &cmdOK};
}

void frmAddEditProperty::Form_Load() {
    FillTypeList();
    if (FormMode == MemberEditorModes::Add) {
        Prop = std::make_shared<MOXProperty>();
        Caption = "Add New Property";
        ResetControlsForNewProperty();
    } else {
        Caption = "Edit " + Prop->PropertyName;
        copy_ = Prop->Clone();
        LoadPropertyIntoControls();
    }
}

// The eleven types ("Object" pictured as a class), then every class of the
// project and right after it the collection it generates.
void frmAddEditProperty::FillTypeList() {
    TypeItems.clear();
    const std::vector<DataTypeItem>& types = ReturnTypeItems();
    // Starts at the second entry, leaving out the first item of ReturnTypeItems.
    for (auto type = types.begin() + 1; type != types.end(); ++type) {
        TypeItems.push_back({type->Key, type->Text, type->Text == "Object" ? "Class" : type->Text});
    }
    // With no project classes, the list holds only the plain types.
    if (!context_->Classes) {
        return;
    }
    for (const auto& projectClass : *context_->Classes) {
        TypeItems.push_back({projectClass->ClassName, projectClass->ClassName, "Class"});
        if (projectClass->CreateCollection) {
            TypeItems.push_back({projectClass->CollectionName, projectClass->CollectionName, "Collection"});
        }
    }
}

void frmAddEditProperty::ResetControlsForNewProperty() {
    SetPropertyLetSet(1);
    SetPropertyGet(1);
    ClickScope(ScopeOption::Public);
    SetPropertyName("");
    for (std::size_t i = 0; i < TypeItems.size(); ++i) {
        if (TypeItems[i].Key == VariantKey) {
            // No break: the last item carrying the key wins; if none does, the type text and
            // TypeIndex stay as they were.
            PickDataType(static_cast<int>(i));
        }
    }
    UpdateOkEnabled();
}

// A type the list lacks (a class removed since) is shown as text.
void frmAddEditProperty::LoadPropertyIntoControls() {
    SetPropertyName(Prop->PropertyName);
    for (std::size_t i = 0; i < TypeItems.size(); ++i) {
        // Matched by text and the last match wins; with no match TypeIndex keeps its earlier value
        // while cmbDataType still shows the stored type.
        if (TypeItems[i].Text == Prop->DataType) {
            TypeIndex = static_cast<int>(i);
        }
    }
    cmbDataType = Prop->DataType;
    SetPropertyGet(Prop->PropertyGet ? 1 : 0);
    SetPropertyLetSet(Prop->PropertyLetSet ? 1 : 0);
    if (Prop->Scope != "Public" && Prop->Scope != "Private" && Prop->Scope != "Friend") {
        // Any other stored scope is rewritten to Public on the property itself; Cancel undoes
        // this, since the clone was taken before the load.
        Prop->Scope = "Public";
    }
    ClickScope(ScopeOptionOf(Prop->Scope));
    SetDefaultProperty(Prop->DefaultProperty ? 1 : 0);
    UpdateOkEnabled();
}

void frmAddEditProperty::SetPropertyName(const std::string& text) {
    txtPropertyName = text;
    UpdateOkEnabled();
}

void frmAddEditProperty::PickDataType(int index) {
    TypeIndex = index;
    // at throws for an index outside the list instead of reading past it.
    cmbDataType = TypeItems.at(index).Text;
    UpdateOkEnabled();
}

void frmAddEditProperty::TypeDataType(const std::string& text) {
    cmbDataType = text;
    UpdateOkEnabled();
}

void frmAddEditProperty::SetPropertyGet(int value) {
    chkPropertyGet.Value = value;
    UpdateOkEnabled();
}

void frmAddEditProperty::SetPropertyLetSet(int value) {
    chkPropertyLetSet.Value = value;
    UpdateOkEnabled();
}

void frmAddEditProperty::ClickScope(ScopeOption option) {
    Scope = option;
    UpdateOkEnabled();
}

void frmAddEditProperty::SetDefaultProperty(int value) {
    // An equal value returns early, so the untick in chkDefaultProperty_Click stops after one
    // step.
    if (value == chkDefaultProperty.Value) {
        return;
    }
    chkDefaultProperty.Value = value;
    chkDefaultProperty_Click();
}

// Unticking asks nothing; the class changes only on OK.
void frmAddEditProperty::chkDefaultProperty_Click() {
    if (chkDefaultProperty.Value == 1 &&
        !ConfirmDefaultMember(*context_, *CurrentClass, DefaultMemberKind::Property, Prop->PropertyName)) {
        SetDefaultProperty(0);
        return;
    }
    UpdateOkEnabled();
}

void frmAddEditProperty::UpdateOkEnabled() {
    // Only emptiness is checked here; the name is cleaned and checked on OK.
    cmdOK.Enabled = !cmbDataType.empty() && !txtPropertyName.empty();
}

// The name is registered first: a refused name leaves the class and the
// property exactly as they were.
bool frmAddEditProperty::cmdOK_Click() {
    const std::string name = CleanMemberName(*context_, txtPropertyName);
    const bool adding = FormMode == MemberEditorModes::Add;
    const bool saved = SaveMember(*CurrentClass->MOXMembers(), *CurrentClass->MOXProperties(), Prop,
                                  &MOXProperty::PropertyName, name, adding, [this] { WriteSettings(); });
    // On a refused edit the box keeps what was typed; on a refused add the cleaned name replaces
    // it.
    if (!saved && adding) {
        txtPropertyName = name;
        FocusName = true;
    }
    return saved;
}

void frmAddEditProperty::WriteSettings() {
    Prop->AddToClass = true;
    Prop->DataType = cmbDataType;
    Prop->PropertyGet = chkPropertyGet.Value == 1;
    Prop->PropertyLetSet = chkPropertyLetSet.Value == 1;
    // Settings the dialog has no controls for are reset on every save.
    Prop->EnforceMaxLength = false;
    Prop->MaxLength = 0;
    Prop->Scope = ScopeText(Scope);
    ApplyDefaultMember(*CurrentClass, DefaultMemberKind::Property, Prop->DefaultProperty,
                       chkDefaultProperty.Value == 1);
    Prop->DisplayTruncationMessage = false;
}

bool frmAddEditProperty::cmdCancel_Click() {
    // An add takes no clone, so only an edit is restored; Cancel never keeps the dialog open.
    if (FormMode != MemberEditorModes::Add && copy_) {
        copy_->CopyMeTo(*Prop);
    }
    return true;
}

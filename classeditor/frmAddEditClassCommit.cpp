#include "frmAddEditClass.h"

#include "ActiveParse.h"
#include "AsciiCase.h"
#include "ClassSectionWriter.h"
#include "Globals.h"
#include "JOVClasses.h"
#include "MOXProject.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Each character splits a name by itself; the blank and the double quote
// included.
constexpr std::string_view NameDelimiters = "~`!@#$%^&*()-=+\\|]}[{';:/?.>,< \"";
static_assert(NameDelimiters.size() == 32);

// The project name and a class or collection name together make the
// component's programmatic identifiers, which may not be longer than this.
constexpr std::size_t ProgrammaticIdLimit = 39;

// The built-in events that report the object itself.
constexpr std::array<std::string_view, 5> ClassTypedEvents{"RecordAdded", "RecordRetrieved", "RecordUpdated",
                                                           "IsModified", "RecordMarkedForDeletion"};

// The built-in methods a subclass needs when its class has them.
constexpr std::array<std::string_view, 5> SubclassMethods{"Add", "Retrieve", "Clone", "Update", "Delete"};

std::string TooLongText(const std::string& projectName, const std::string& kind, const std::string& name) {
    return "Warning: The combined length of the project name (" + projectName + ") and the " + kind +
           " name (" + name +
           ") exceeds 39 characters.\r\nThe maximum length of the combined names cannot exceed 39 "
           "characters. Your COM Object will not compile successfully. Please make the " +
           kind + " name shorter.";
}

std::string BoxValue(const ControlState& box) {
    return box.Text == frmAddEditClass::NotApplicable ? std::string() : box.Text;
}

} // namespace

void frmAddEditClass::TypeText(ControlState& box, const std::string& text, bool Lossy) {
    SetText(box, text);
    box.Lossy = Lossy;
}

// ---- OK ------------------------------------------------------------------

void frmAddEditClass::cmdOK_Click() {
    if (!NamesSplitFree() || !NamesFitProgrammaticId()) {
        return;
    }
    WriteCommonValues();
    switch (FormMode) {
    case 0:
        CommitAdd();
        break;
    case 1:
        CommitEdit();
        break;
    case 2:
        CommitMove();
        break;
    default:
        break;
    }
}

// A name that splits into more than one piece at the delimiters cannot be
// an identifier; neither can one whose typed characters could not be stored.
bool frmAddEditClass::NamesSplitFree() {
    const auto splits = [](const ControlState& box) {
        if (box.Lossy) {
            return true;
        }
        if (box.Text.empty()) {
            return false;
        }
        ActiveParse parser;
        return parser.ParseText(box.Text, std::string(NameDelimiters), true, true)->Count() > 1;
    };
    if (splits(Controls.txtClassName)) {
        RefuseName("Invalid Class Name",
                   "Invalid Class Name. Please remove special characters and spaces from the name.",
                   MsgIcon::Exclamation, Controls.txtClassName);
        return false;
    }
    if (Controls.chkGenerateCollection.Value == 1 && splits(Controls.txtCollectionName)) {
        RefuseName("Invalid Collection Name",
                   "Invalid Collection Name. Please remove special characters and spaces from the name.",
                   MsgIcon::Exclamation, Controls.txtCollectionName);
        return false;
    }
    return true;
}

// Run on the names as typed and again after cleaning, which can lengthen a
// name.
bool frmAddEditClass::NamesFitProgrammaticId() {
    const std::string& projectName = context_->Project->VBProjectName;
    const auto tooLong = [&](const ControlState& box) {
        return projectName.size() + box.Text.size() > ProgrammaticIdLimit;
    };
    if (tooLong(Controls.txtClassName)) {
        RefuseName("Programmatic ID Too Long", TooLongText(projectName, "class", Controls.txtClassName.Text),
                   MsgIcon::Exclamation, Controls.txtClassName);
        return false;
    }
    if (Controls.chkGenerateCollection.Value == 1 && tooLong(Controls.txtCollectionName)) {
        RefuseName("Programmatic ID Too Long",
                   TooLongText(projectName, "collection", Controls.txtCollectionName.Text),
                   MsgIcon::Exclamation, Controls.txtCollectionName);
        return false;
    }
    return true;
}

// The box, then the General tab with the name frame enabled and the focus in
// the name to change. A box that cannot take the focus (the class name of a
// move) keeps the dialog as it is.
void frmAddEditClass::RefuseName(const std::string& title, const std::string& text, MsgIcon icon,
                                 ControlState& focus) {
    context_->MessageBox({.Text = text, .Title = title, .Buttons = MsgButtons::OK, .Icon = icon});
    SetTab(0);
    Controls.fraClass.Enabled = true;
    try {
        MoveFocus(focus.Name, focus.Enabled && focus.Visible);
    } catch (const std::exception&) {
    }
}

// The user sees the name that is committed. A class name that cleaning
// changes proposes its plural to the collection box, as typing it would.
void frmAddEditClass::CleanBox(ControlState& box) {
    SetText(box, Globals::MakeValidName(*context_, box.Text, true));
}

void frmAddEditClass::WriteCommonValues() {
    JOVClass& committed = *CurrentClass;
    committed.TableName = BoxValue(Controls.txtTableName);
    committed.IncludeAddExisting = Controls.chkIncludeAddExisting.Value == 1;
    committed.CollectionAddNewKey = Controls.chkNewKey.Value == 1;
    if (Controls.txtParentClassName.Text == NotApplicable) {
        committed.ParentClassName.clear();
    }
}

void frmAddEditClass::CommitAdd() {
    CleanBox(Controls.txtClassName);
    CleanBox(Controls.txtCollectionName);
    if (!NamesFitProgrammaticId()) {
        return;
    }
    JOVClass& added = *CurrentClass;
    added.ClassName = Controls.txtClassName.Text;
    added.CollectionName = Controls.txtCollectionName.Text;
    RefreshBuiltIns(added.ClassName, added.CollectionName);
    if (ClassNameRefused(added.ClassName)) {
        return;
    }
    added.CreateCollection = Controls.chkGenerateCollection.Value == 1;
    if (added.CreateCollection && CollectionNameRefused(added.CollectionName, true)) {
        return;
    }
    if (!context_->Classes->AddExisting(CurrentClass, added.ClassName, true)) {
        SetTab(0);
        return;
    }
    RegisterName(added.ClassName);
    if (added.CreateCollection) {
        RegisterName(added.CollectionName);
    }
    context_->Project->SetModified(true);
    CloseAfterCommit();
}

// Every refusal comes before the class's name, its key in the project or
// the registry changes.
void frmAddEditClass::CommitEdit() {
    const bool ticked = Controls.chkGenerateCollection.Value == 1;
    CleanBox(Controls.txtClassName);
    if (ticked) {
        CleanBox(Controls.txtCollectionName);
    }
    if (!NamesFitProgrammaticId()) {
        return;
    }
    JOVClass& edited = *CurrentClass;
    const std::string className = Controls.txtClassName.Text;
    const std::string collectionName = Controls.txtCollectionName.Text;
    const std::string oldClassName = edited.ClassName;
    const bool newName = className != oldClassName;
    const bool switchedOn = ticked && !edited.CreateCollection;
    const bool switchedOff = !ticked && edited.CreateCollection;
    const bool newCollectionName = ticked && collectionName != edited.CollectionName;
    if (newName && ClassNameRefused(className)) {
        return;
    }
    if (switchedOn && CollectionNameRefused(collectionName, true)) {
        return;
    }
    if (newCollectionName && CollectionNameRefused(collectionName, false)) {
        return;
    }
    if (newName && !context_->Classes->ChangeClassName(CurrentClass, oldClassName, className)) {
        return;
    }
    MOXClassCollectionNames& names = *context_->Project->ClassCollectionNames();
    if (newName) {
        names.Remove(oldClassName);
        RegisterName(className);
    }
    // Only a collection that was on had its name registered by this class.
    if ((switchedOff || newCollectionName) && edited.CreateCollection) {
        UnregisterCollectionName(edited.CollectionName, className);
    }
    if (ticked) {
        RegisterName(collectionName);
    }
    edited.ClassName = className;
    RefreshBuiltIns(className, collectionName);
    CheckSubclassMethods();
    edited.CreateCollection = ticked;
    edited.CollectionName = collectionName;
    context_->Project->SetModified(true);
    CloseAfterCommit();
}

// The move road took the class out of the project and its names out of the
// registry; the registered class name tells it that OK committed.
void frmAddEditClass::CommitMove() {
    CleanBox(Controls.txtClassName);
    CleanBox(Controls.txtCollectionName);
    if (!NamesFitProgrammaticId()) {
        return;
    }
    JOVClass& moved = *CurrentClass;
    if (CollectionNameRefused(Controls.txtCollectionName.Text, false)) {
        return;
    }
    if (!moved.ParentClassName.empty() && moved.MOXMethods()->Item("RetrieveIdentity")) {
        if (moved.MOXMembers()->Item("RetrieveIdentity")) {
            moved.MOXMembers()->Remove("RetrieveIdentity");
        }
        moved.MOXMethods()->Remove("RetrieveIdentity");
    }
    RegisterName(Controls.txtClassName.Text);
    moved.CreateCollection = true;
    moved.CollectionName = Controls.txtCollectionName.Text;
    CloseAfterCommit();
}

// R1 exact, R2 ignoring letter case.
bool frmAddEditClass::ClassNameRefused(const std::string& className) {
    if (className == context_->Project->VBProjectName) {
        RefuseName(
            "Duplicate Name in Project",
            "The Class Name cannot be the same name as the VB Project Name. Please change the Class Name "
            "then click OK.",
            MsgIcon::Information, Controls.txtClassName);
        return true;
    }
    if (context_->Project->ClassCollectionNames()->ClassNameExists(className)) {
        RefuseName(
            "Duplicate Class Name",
            "The Class Name already exists in this project. Please change the Class Name then click OK.",
            MsgIcon::Information, Controls.txtClassName);
        return true;
    }
    return false;
}

// R3 (when asked to) exact, R4 ignoring letter case. R3 sends the user to
// the class name: changing it proposes a new collection name.
bool frmAddEditClass::CollectionNameRefused(const std::string& collectionName, bool againstProject) {
    if (againstProject && collectionName == context_->Project->VBProjectName) {
        RefuseName(
            "Duplicate Name in Project",
            "The Collection Name cannot be the same name as the VB Project Name. Please change the Class "
            "Name then click OK.",
            MsgIcon::Information, Controls.txtClassName);
        return true;
    }
    if (context_->Project->ClassCollectionNames()->ClassNameExists(collectionName)) {
        RefuseName(
            "Duplicate Class Name",
            "The Collection Name already exists in this project. Please change the Collection Name then "
            "click OK.",
            MsgIcon::Information, Controls.txtCollectionName);
        return true;
    }
    return false;
}

// The built-in members typed by the class or its collection follow the
// names being committed.
void frmAddEditClass::RefreshBuiltIns(const std::string& className, const std::string& collectionName) {
    for (const auto& method : *CurrentClass->MOXMethods()) {
        if (!method->PlusMethod) {
            continue;
        }
        if (method->MethodName == "Clone") {
            method->ReturnDataType = className;
        } else if (method->MethodName == "RetrieveList") {
            method->ReturnDataType = collectionName;
        }
    }
    const std::string parameterName = "a" + className;
    for (const auto& event : *CurrentClass->MOXEvents()) {
        if (event->PlusEvent &&
            std::ranges::find(ClassTypedEvents, event->EventName) != ClassTypedEvents.end()) {
            const auto parameters = event->MOXEventParameters();
            parameters->Clear();
            parameters->Add(1, false, parameterName, className, false, {}, false, parameterName);
        }
    }
}

// A name already registered, letter case ignored, shares that entry.
void frmAddEditClass::RegisterName(const std::string& name) {
    MOXClassCollectionNames& names = *context_->Project->ClassCollectionNames();
    if (!names.ClassNameExists(name)) {
        names.Add(name, name);
    }
}

// A collection named like its own class, letter case ignored, shares the
// class's entry, which stays.
void frmAddEditClass::UnregisterCollectionName(const std::string& collectionName,
                                               const std::string& className) {
    if (AsciiCase::Equal(collectionName, className)) {
        return;
    }
    context_->Project->ClassCollectionNames()->Remove(collectionName);
}

// Tells which built-in methods of the class its subclasses lack; reports
// only, and nothing in it stops the commit.
void frmAddEditClass::CheckSubclassMethods() {
    std::vector<std::string> below;
    try {
        if (NodesBelowClass) {
            below = NodesBelowClass(CurrentClass->ClassName);
        }
    } catch (const std::exception&) {
    }
    std::string lines;
    for (const std::string& text : below) {
        const auto subclass = context_->Classes->Item(text);
        if (!subclass) {
            continue;
        }
        for (const auto& method : *CurrentClass->MOXMethods()) {
            if (std::ranges::find(SubclassMethods, method->MethodName) != SubclassMethods.end() &&
                !subclass->MOXMethods()->Item(method->MethodName)) {
                lines += "The " + method->MethodName + " method must be added to the " + subclass->ClassName +
                         " class.\r\n";
            }
        }
    }
    if (!lines.empty()) {
        context_->MessageBox({.Text = "There are manual modifications you need to make to ensure that your "
                                      "generated code will compile correctly:\r\n" +
                                      lines,
                              .Title = "Modifications Are Needed",
                              .Buttons = MsgButtons::OK,
                              .Icon = MsgIcon::None});
    }
}

void frmAddEditClass::CloseAfterCommit() {
    TableName.clear();
    ParentClassName.clear();
    CloseEditor();
}

// ---- Cancel ----------------------------------------------------------------

// An edited class that differs from the class as it opened comes back as
// that class also without a question: the load's own changes are part of
// the snapshot, so only edits the user made (or a refused OK wrote) differ.
void frmAddEditClass::cmdCancel_Click() {
    if (classChanged_) {
        const MsgResult answer = context_->MessageBox(
            {.Text = "This class has been modified, do you want to discard all changes to this class?",
             .Title = "Discard Changes?",
             .Buttons = MsgButtons::YesNo,
             .Icon = MsgIcon::Question,
             .DefaultButton = 2});
        if (answer != MsgResult::Yes) {
            return;
        }
        if ((FormMode == 1 || FormMode == 2) && WorkingClass) {
            CurrentClass = WorkingClass->Clone();
        }
    } else if (WorkingClass && (FormMode == 2 || (FormMode == 1 && DiffersFromWorkingClass()))) {
        CurrentClass = WorkingClass->Clone();
    }
    CloseEditor();
}

// Compared as the data file stores them; a class that cannot be written
// counts as changed.
bool frmAddEditClass::DiffersFromWorkingClass() const {
    try {
        return ClassSectionText(*CurrentClass) != ClassSectionText(*WorkingClass);
    } catch (const std::exception&) {
        return true;
    }
}

/*
 * Offers the built-in methods a class can take and, for each row the user picks, builds a public
 * method marked as built-in and shapes it before it is registered on the class. A fixed catalogue
 * pairs each entry, whose third value is a test on EditorState, with a shaper that sets the return
 * type and any key arguments. The Retrieve and Delete shapers share ChooseKeys, which reads the
 * class's keys, may ask the user which key to use and writes the class's choice flags. A shaper
 * that returns false leaves the method unregistered.
 */
#include "frmBuiltInMethods.h"

#include "KeyArguments.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// What shaping one method works on.
struct MethodBuild {
    // The class and the new method are not const because shapers change both: ChooseKeys writes
    // the class's flags and every shaper sets the method's return type or arguments.
    const ProgramContext& Context;
    const EditorState& State;
    JOVClass& Class;
    MOXMethod& Method;
};

// One built-in method: its entry, and how it is shaped; false refuses the row.
struct BuiltInMethod {
    BuiltInEntry Entry;
    bool (*Shape)(MethodBuild& build);
};

// Every data-bound entry needs this test: a class with an empty TableName has no table to read or
// write.
bool HasTable(const EditorState& state) {
    return !state.CurrentClass->TableName.empty();
}

// Add, Update and Delete also need an editor that is not read-only. Retrieve needs only the table,
// so it is offered even when the editor is read-only.
bool Writable(const EditorState& state) {
    return !state.ReadOnly && HasTable(state);
}

bool Always(const EditorState& /*state*/) {
    return true;
}

// RetrieveIdentity needs a domain table with both an identity property and a primary key, because
// its shaper turns the primary key columns into arguments and returns the identity.
bool IdentityLookup(const EditorState& state) {
    const JOVClass& Class = *state.CurrentClass;
    return Class.IsDomainTable && HasIdentityProperty(Class) && FirstPrimaryKey(Class) && HasTable(state);
}

// RetrieveList returns the class's collection type, so it is offered only when the class creates a
// collection.
bool WithCollection(const EditorState& state) {
    return state.CurrentClass->CreateCollection && HasTable(state);
}

// The texts of the key choice of Retrieve or Delete.
struct KeyChoiceTexts {
    const char* Unable;
    const char* QuestionTitle;
    const char* Question;
};

constexpr KeyChoiceTexts RetrieveTexts{
    "Unable to add the Retrieve Method to this class.", "Choose Retrieval Method",
    "Do you want to retrieve records by the Identity Column or the Primary Key?\r\n"
    "Click 'Yes' to retrieve records by their Identity Column value OR\r\n"
    "Click 'No' to retrieve records by their Primary Key value(s)."};

constexpr KeyChoiceTexts DeleteTexts{
    "Unable to add the Delete Method to this class.", "Add Delete Method to Class",
    "A Delete Method will be added to this class (NO RECORDS WILL EVER BE AFFECTED BY THIS APPLICATION).\r\n"
    "Do you want the delete method in this class to delete rows based on the Identity Column or the Primary "
    "Key?\r\n"
    "Click 'Yes' to have the delete method use the Identity Column value OR\r\n"
    "Click 'No' to have the delete method use the Primary Key value(s)."};

// Puts CRLF between lines and none after the last: {"A", "B"} gives "A\r\nB", and no lines give an
// empty string.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\r\n") + line;
    }
    return text;
}

void ReportNoRowIdentifier(const MethodBuild& build, const KeyChoiceTexts& texts) {
    std::vector<std::string> lines{
        texts.Unable,
        "There is no Identity Column (a.k.a. AutoNumber) field or Primary Key defined for this database "
        "table. ",
        "Unable to add method at this time.",
        "Please set a Primary Key or Identity Column for this table. ",
    };
    // The closing advice depends on whether keys are set by hand in the editor or must come from
    // the database table itself.
    if (build.State.SetKeysManually) {
        lines.emplace_back(
            "In the 'Properties' tab, click on the field(s) you want as the key, then right-click "
            "and select 'Set as Primary Key'");
    } else {
        lines.emplace_back("You will need to modify the database table and add either: ");
        lines.emplace_back("     1) A Primary Key to a field or fields with a unique value.");
        lines.emplace_back("     2) An Identity (a.k.a. AutoNumber) column to the table.");
    }
    build.Context.MessageBox({.Text = JoinLines(lines),
                              .Title = "No Row Identifier Found",
                              .Buttons = MsgButtons::OK,
                              .Icon = MsgIcon::Exclamation});
}

// Sets the class's two flags from its keys, asks when both hold and adds the
// arguments of the one chosen. False, after a box, when the class has no key.
// The flags stay on the class either way: the event picker and the code
// writers read them.
bool ChooseKeys(MethodBuild& build, bool& identity, bool& primaryKey, const KeyChoiceTexts& texts) {
    identity = false;
    primaryKey = false;
    // KeyType 1 marks an identity key and 0 a primary key. A key of any other type sets neither
    // flag, so a class with only such keys is refused.
    for (const auto& key : *build.Class.MOXKeys()) {
        if (key->KeyType == 1) {
            identity = true;
        } else if (key->KeyType == 0) {
            primaryKey = true;
        }
    }
    if (!identity && !primaryKey) {
        ReportNoRowIdentifier(build, texts);
        return false;
    }
    // The user chooses only when both kinds are present. Yes keeps the identity column and any
    // other answer keeps the primary key, so exactly one flag stays set.
    if (identity && primaryKey) {
        const MsgResult answer = build.Context.MessageBox({.Text = texts.Question,
                                                           .Title = texts.QuestionTitle,
                                                           .Buttons = MsgButtons::YesNo,
                                                           .Icon = MsgIcon::Question,
                                                           .DefaultButton = 1});
        if (answer == MsgResult::Yes) {
            primaryKey = false;
        } else {
            identity = false;
        }
    }
    // The chosen key's columns become the method's arguments, and the method reports success as
    // Boolean.
    JOVArguments& arguments = *build.Method.Arguments();
    if (identity) {
        AddKeyParameters(build.Context, arguments, IdentityColumns(build.Class), true);
    }
    if (primaryKey) {
        AddKeyParameters(build.Context, arguments, PrimaryKeyColumns(build.Class), true);
    }
    build.Method.ReturnDataType = "Boolean";
    return true;
}

bool ShapeAdd(MethodBuild& build) {
    // A class with an identity property gets the new identity back as Long. Otherwise Add only
    // reports success.
    build.Method.ReturnDataType = HasIdentityProperty(build.Class) ? "Long" : "Boolean";
    return true;
}

bool ShapeDelete(MethodBuild& build) {
    // The class's delete flags are passed by reference, so ChooseKeys writes its choice straight
    // onto the class.
    return ChooseKeys(build, build.Class.DeleteByIdentityColumn, build.Class.DeleteByPrimaryKey, DeleteTexts);
}

bool ShapeRetrieve(MethodBuild& build) {
    return ChooseKeys(build, build.Class.RetrieveByIdentityCol, build.Class.RetrieveByPrimaryKey,
                      RetrieveTexts);
}

bool ShapeUpdate(MethodBuild& build) {
    build.Method.ReturnDataType = "Boolean";
    return true;
}

bool ShapeClone(MethodBuild& build) {
    // Clone returns another object of the same class, so its return type is the class name.
    build.Method.ReturnDataType = build.Class.ClassName;
    return true;
}

bool ShapeClear(MethodBuild& build) {
    // Clear returns no value, so its return type is left empty.
    build.Method.ReturnDataType.clear();
    return true;
}

bool ShapeRetrieveIdentity(MethodBuild& build) {
    // Looks the identity up by the primary key: the primary key columns are the arguments and the
    // identity comes back as Long.
    AddKeyParameters(build.Context, *build.Method.Arguments(), PrimaryKeyColumns(build.Class), true);
    build.Method.ReturnDataType = "Long";
    return true;
}

bool ShapeRetrieveList(MethodBuild& build) {
    build.Method.ReturnDataType = build.Class.CollectionName;
    // The list's only argument is a String named SQLWhereClause, and the method returns the
    // class's collection type.
    build.Method.Arguments()->Add("", 1, true, "SQLWhereClause", "String", true, "", false, "SQLWhereClause");
    return true;
}

// The catalogue in the order the list offers it. RetrieveListToTreeView,
// which the writers also generate by name, is never offered.
constexpr std::array<BuiltInMethod, 8> Catalogue{{
    {{"Add", "Add the class as a record to the datasource table using current property values.", Writable},
     ShapeAdd},
    {{"Delete", "Delete either the current record or a specific record.", Writable}, ShapeDelete},
    {{"Update", "Update the current record, writing changed properties to fields.", Writable}, ShapeUpdate},
    {{"Clone", "Create an independent duplicate of the current class values.", Always}, ShapeClone},
    {{"Clear", "Clear all class properties and reset all objects.", Always}, ShapeClear},
    {{"Retrieve", "Retrieve a record and populate property values with field values.", HasTable},
     ShapeRetrieve},
    {{"RetrieveIdentity", "Retrieve the Identity Column Value of a Primary Key", IdentityLookup},
     ShapeRetrieveIdentity},
    {{"RetrieveList", "Retrieve a list of records (Useful for populating lists)", WithCollection},
     ShapeRetrieveList},
}};

constexpr BuiltInPickerLayout MethodsLayout{
    .FormName = "frmBuiltInMethods",
    .Caption = "Select Built-in Method",
    .Instruction = "Select one or more of the built-in methods to add to the Method List:",
    .ListName = "lstMethods",
    .NameColumn = "Method Name",
    .Icon = "MethodPlus",
    .OKLeft = 5325,
};

} // namespace

// Hands every catalogue entry to the picker, in catalogue order.
frmBuiltInMethods::frmBuiltInMethods(const ProgramContext& context, EditorState& state, EditorView& view)
    : BuiltInPicker(context, state, view, MethodsLayout) {
    for (const BuiltInMethod& method : Catalogue) {
        Offer(method.Entry, true);
    }
}

// Builds a public built-in method named after the row, shapes it with the catalogue entry of the
// same name, and registers it under that name only when the shaper accepts it. A Retrieve or
// Delete refused after its message box is dropped.
void frmBuiltInMethods::AddSelected(const BuiltInRow& row) {
    auto method = std::make_shared<MOXMethod>();
    method->PlusMethod = true;
    method->MethodName = row.Text;
    method->Scope = "Public";
    const auto* entry =
        std::ranges::find(Catalogue, row.Text, [](const BuiltInMethod& m) { return m.Entry.Name; });
    MethodBuild build{Context(), State(), Class(), *method};
    if (entry->Shape(build)) {
        AddRegistered(*Class().MOXMethods(), method, row.Text);
    }
}

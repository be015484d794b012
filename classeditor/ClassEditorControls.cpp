/*
 * Builds the class editor's initial control state: captions, help texts, tab titles, list columns
 * and popup tools, with some positions computed from list geometry. Controls and Lists return
 * pointers into this object's own members, and FindControl, FindList and FindTool search those
 * pointers or the Tools vector by name. The pointers are valid only while this object lives.
 */
#include "ClassEditorControls.h"

#include <algorithm>

namespace {

// Columns is copied rather than moved because its size is still read for the widths. The width is
// split evenly: lstPlusProperties, at 3735 twips over three columns, gets 1245 per column. Every
// call here passes at least one column.
ListState List(std::string name, std::vector<std::string> columns, double left, double width) {
    return {.Name = std::move(name),
            .Columns = columns,
            .ColumnWidths = std::vector<double>(columns.size(), width / static_cast<double>(columns.size())),
            .Left = left,
            .Width = width};
}

// Twenty-one tools in five bands: four field tools, four property tools, two relationship tools,
// seven method tools and four event tools. Only the two "By ..." method tools are checkable, and
// only NewPlusProperty and AddSP carry a description.
std::vector<ToolState> PopupTools() {
    return {
        {.Band = "popField", .Name = "FieldProperties", .Caption = "&Properties..."},
        {.Band = "popField", .Name = "SetAsPrimaryKey", .Caption = "&Set as Primary Key"},
        {.Band = "popField", .Name = "GetNewFields", .Caption = "&Get Newly Added Fields from Table"},
        {.Band = "popField", .Name = "RefreshField", .Caption = "&Refresh Field..."},
        {.Band = "popPlusProperties",
         .Name = "NewPlusProperty",
         .Caption = "&New Property...",
         .Description = "Add an additionl property to this class..."},
        {.Band = "popPlusProperties", .Name = "AddPlusProperty", .Caption = "&Add Built-in Property..."},
        {.Band = "popPlusProperties", .Name = "EditPlusProperty", .Caption = "&Edit Property..."},
        {.Band = "popPlusProperties", .Name = "DeletePlusProperty", .Caption = "&Delete Property..."},
        {.Band = "popRelationships", .Name = "GetNewRelationships", .Caption = "&Get New Relationships..."},
        {.Band = "popRelationships", .Name = "DeleteRelationship", .Caption = "&Delete Relationship..."},
        {.Band = "popMethods", .Name = "NewMethod", .Caption = "&New Method..."},
        {.Band = "popMethods", .Name = "AddBuiltInMethod", .Caption = "&Add Built-in Method..."},
        {.Band = "popMethods",
         .Name = "AddSP",
         .Caption = "Add &Stored Procedure...",
         .Description = "Adds a Stored Procedure to this class..."},
        {.Band = "popMethods", .Name = "EditMethod", .Caption = "&Edit Method..."},
        {.Band = "popMethods", .Name = "DeleteMethod", .Caption = "&Delete Method..."},
        {.Band = "popMethods", .Name = "ByPrimaryKey", .Caption = "By &PrimaryKey", .Checkable = true},
        {.Band = "popMethods",
         .Name = "ByIdentityColumn",
         .Caption = "&By Identity Column",
         .Checkable = true},
        {.Band = "popEvents", .Name = "NewEvent", .Caption = "&New Event..."},
        {.Band = "popEvents", .Name = "AddBuiltInEvent", .Caption = "&Add Built-in Event"},
        {.Band = "popEvents", .Name = "EditEvent", .Caption = "&Edit Event..."},
        {.Band = "popEvents", .Name = "DeleteEvent", .Caption = "&Delete Event..."},
    };
}

} // namespace

// The label keeps the list's left edge and width, truncated to whole twips, at a fixed top of 90
// and a height of 400. For lstProperties at left 75 and width 4635, this gives {75, 90, 4635,
// 400}.
TwipsRect LabelPlaceAbove(const ListState& list) {
    constexpr int LabelTop = 90;
    constexpr int LabelHeight = 400;
    return {static_cast<int>(list.Left), LabelTop, static_cast<int>(list.Width), LabelHeight};
}

// Members are initialised in declaration order, not in the order written here, so no initialiser
// below reads another member. The six tab captions carry "&" mnemonics like the control captions.
ClassEditorControls::ClassEditorControls()
    : Caption("Add/Edit Class"), Tabs{{{"&General"},
                                       {"&Parent/Child Relationships"},
                                       {"&Fields/Properties"},
                                       {"&Methods"},
                                       {"&Events"},
                                       {"F&orm Definition"}}},
      fraTable(NamedControl("fraTable", "Source/Ownership Information:")),
      fraClass(NamedControl("fraClass", "Class Information:")),
      fraCollections(NamedControl("fraCollections", "Collection Information:")),
      fraRelationship(NamedControl("fraRelationship", "Relationships:")),
      fraProperties(NamedControl("fraProperties")),
      txtParentClassName(NamedControl("txtParentClassName", "Parent Class Name:")),
      txtTableName(NamedControl("txtTableName", "Table Name:")),
      txtClassName(NamedControl("txtClassName", "C&lass Name:")),
      txtCollectionName(NamedControl("txtCollectionName", "Collec&tion Name:")),
      chkGenerateCollection(
          NamedControl("chkGenerateCollection", "G&enerate a collection based on this class")),
      chkNewKey(NamedControl("chkNewKey", "Include \"Last&NewKey\" property")),
      chkIncludeAddExisting(NamedControl("chkIncludeAddExisting", "Include \"&AddExisting\" method")),
      lblReadOnly(NamedControl("lblReadOnly", "This class is updatable.")), lblHelp(NamedControl("lblHelp")),
      lblParent(NamedControl("lblParent", "P&arent Table:")),
      lblCurrentTable(NamedControl("lblCurrentTable", "&This Table:")),
      lblRelationshipHelp(NamedControl(
          "lblRelationshipHelp", "Select one field from each table where the values from the parent field "
                                 "propogate to the child field selected. Then click Add Relationship.")),
      lblRelationships(
          NamedControl("lblRelationships", "Defined &Relationships are listed below. Right-click for menu.")),
      lblProperties(NamedControl("lblProperties", "The f&ields checked below will be added to the class as "
                                                  "properties. Right-click for menu.")),
      lblPlusProperties(NamedControl("lblPlusProperties",
                                     "&Additional properties listed below will also be added "
                                     "to the class. Right-click for menu.")),
      lblMethods(NamedControl(
          "lblMethods", "The methods listed below will also be added to the class for use during runtime. "
                        "Right-click for menu. Press 'Insert' to add a new method, 'Delete' to delete the "
                        "selected method(s), F2 to edit the selected non-built-in method.")),
      lblEvents(NamedControl(
          "lblEvents", "The events listed below will also be added to the class for use during runtime. "
                       "Right-click for menu. Press 'Insert' to add a new event, 'Delete' to delete the "
                       "selected event(s), F2 to edit the selected non-built-in event.")),
      cmdOK(NamedControl("cmdOK", "&Ok")), cmdCancel(NamedControl("cmdCancel", "&Cancel")),
      cmdAddRelationship(NamedControl("cmdAddRelationship", "A&dd Relationship")),
      lstProperties(List("lstProperties", {"Field", "Property Name"}, 75, 4635)),
      lstPlusProperties(List("lstPlusProperties", {"Property Name", "Scope", "DataType"}, 4740, 3735)),
      lstParentFields(List("lstParentFields", {"Field Name"}, 120, 3000)),
      lstFields(List("lstFields", {"Field Name"}, 120, 3000)),
      lstJoins(List("lstJoins", {"Relationships"}, 120, 8235)),
      lstMethods(List("lstMethods", {"Method Name", "Return DataType", "Arguments"}, 75, 8415)),
      lstEvents(List("lstEvents", {"Event Name", "Arguments"}, 75, 8415)), Tools(PopupTools()) {
    // Both names are shown but cannot be typed into in the default state. EditorFields unlocks the
    // table name box when the user says a missing table was renamed.
    txtParentClassName.Locked = true;
    txtTableName.Locked = true;
    // These three checkbox-related controls get a descriptive sentence in Tag, separate from their
    // caption.
    txtCollectionName.Tag = "This is the object name of the Class Collection.";
    chkGenerateCollection.Tag = "Click this to create a collection based on the structure of this class.";
    chkNewKey.Tag = "The \"LastNewKey\" property holds the \"key\" value of the last object to be added to "
                    "the collection.";
    chkIncludeAddExisting.Tag =
        "The \"AddExisting\" method allows a pre-existing object (one that was defined "
        "as \"New\")  to be added to the class.";
    // This runs in the body, after every member is built, so the lists' Left and Width are already
    // set when the labels are placed.
    lblProperties.Place = LabelPlaceAbove(lstProperties);
    lblPlusProperties.Place = LabelPlaceAbove(lstPlusProperties);
    // lstProperties is the only list with check boxes; EditorFields fills them from each
    // property's AddToClass.
    lstProperties.Checkboxes = true;
}

// All 25 ControlState members are listed, in design order. The seven lists are returned by Lists
// instead.
std::vector<ControlState*> ClassEditorControls::Controls() {
    return {&fraTable,
            &txtParentClassName,
            &txtTableName,
            &fraClass,
            &txtClassName,
            &lblReadOnly,
            &fraCollections,
            &chkGenerateCollection,
            &txtCollectionName,
            &chkNewKey,
            &chkIncludeAddExisting,
            &lblHelp,
            &fraRelationship,
            &lblParent,
            &lblCurrentTable,
            &lblRelationshipHelp,
            &cmdAddRelationship,
            &lblRelationships,
            &fraProperties,
            &lblProperties,
            &lblPlusProperties,
            &lblMethods,
            &lblEvents,
            &cmdOK,
            &cmdCancel};
}

std::vector<ListState*> ClassEditorControls::Lists() {
    return {&lstParentFields,   &lstFields,  &lstJoins, &lstProperties,
            &lstPlusProperties, &lstMethods, &lstEvents};
}

// Linear search that rebuilds the pointer vector on each call and returns the first control whose
// name matches. The names given in the constructor are all distinct.
ControlState* ClassEditorControls::FindControl(const std::string& name) {
    for (ControlState* control : Controls()) {
        if (control->Name == name) {
            return control;
        }
    }
    return nullptr;
}

// Same first-match search over the seven lists; an unknown name gives null.
ListState* ClassEditorControls::FindList(const std::string& name) {
    for (ListState* list : Lists()) {
        if (list->Name == name) {
            return list;
        }
    }
    return nullptr;
}

// The projection compares each tool's Name. The returned pointer addresses an element of Tools, so
// it stays valid only until Tools is resized.
ToolState* ClassEditorControls::FindTool(const std::string& name) {
    const auto found = std::ranges::find(Tools, name, &ToolState::Name);
    return found == Tools.end() ? nullptr : &*found;
}

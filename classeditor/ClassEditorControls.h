#pragma once

#include "ControlState.h"

#include <array>
#include <string>
#include <vector>

// The class editor's controls as plain state: what the dialog shows, what
// the logic reads back, and what tests compare. Texts are model text; sizes
// and positions are twips.

// The place of the label over a list of the Fields/Properties tab.
TwipsRect LabelPlaceAbove(const ListState& list);

struct ClassEditorControls {
    ClassEditorControls();

    std::string Caption; // the window's caption
    std::array<TabState, 6> Tabs;
    int Tab = 0; // the tab shown

    ControlState fraTable, fraClass, fraCollections, fraRelationship, fraProperties;
    ControlState txtParentClassName, txtTableName, txtClassName, txtCollectionName;
    ControlState chkGenerateCollection, chkNewKey, chkIncludeAddExisting;
    ControlState lblReadOnly, lblHelp, lblParent, lblCurrentTable, lblRelationshipHelp, lblRelationships;
    ControlState lblProperties, lblPlusProperties, lblMethods, lblEvents;
    ControlState cmdOK, cmdCancel, cmdAddRelationship;

    ListState lstProperties, lstPlusProperties, lstParentFields, lstFields, lstJoins, lstMethods, lstEvents;

    // The tools of the five popup bands, band by band in menu order.
    std::vector<ToolState> Tools;

    // The control the logic last put the focus on, and how many times it
    // has; the window moves the focus when the count changes.
    std::string Focus;
    int FocusMoves = 0;

    // Every control and list by design name, in design order.
    std::vector<ControlState*> Controls();
    std::vector<ListState*> Lists();
    ControlState* FindControl(const std::string& name);
    ListState* FindList(const std::string& name);
    // Tool names are unique across the bands; null for an unknown name.
    ToolState* FindTool(const std::string& name);
};

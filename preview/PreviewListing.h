#pragma once

#include "MOXOutputs.h"

#include <string>
#include <vector>

class CodeGeneration;
class JOVClasses;
class MOXProject;
class ProgramContext;

// What a preview is built from, read afresh at every display: the open
// project, its classes, the generator and the tree's selection.
struct PreviewSource {
    const ProgramContext& Context; // the preview colours and the mouse pointer
    const MOXProject& Project;
    const JOVClasses& Classes;
    CodeGeneration& MOX;
    std::string SelectedNodeText;   // model text of the selected node
    std::string FirstChildNodeText; // model text of its first child; empty without one
};

// What one display shows, list after list, and how the pane's frame ends it.
struct PreviewListing {
    std::vector<MOXOutputs> Lists;
    bool FitColumn = false;          // the first column as wide as the list
    bool ReselectFirstEntry = false; // the combo's first entry selected once the list shows
    bool RestorePointer = false;     // the default mouse pointer at the end
    bool ErrorLine = false;          // the last line tells of an error, to be read whole
};

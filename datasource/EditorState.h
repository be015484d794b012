#pragma once

#include "JOVClass.h"

#include <memory>
#include <string>

// The class editor's public state that the schema readers work on.
struct EditorState {
    std::string TableName;                  // the class's source table; empty for a class without one
    bool ReadOnly = false;                  // the class is made from a view
    std::shared_ptr<JOVClass> CurrentClass; // the live class under edit
    // Keys are set by hand: the catalogue gave no key information. The
    // editor's load sets it False; a failed key read sets it True.
    bool SetKeysManually = false;
};

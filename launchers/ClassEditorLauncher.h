#pragma once

#include "JOVClass.h"

#include <memory>
#include <string>

// What an opener sets on the class editor before showing it.
struct ClassEditorRequest {
    long FormMode = 0;  // 0 add, 1 edit, 2 move
    long TableType = 0; // 0 root class, 1 child class, 2 lookup class
    std::string TableName;
    // The table dragged from the tables list, as the catalogue spells it
    // (UTF-8): its schema, empty for the data source's default one, and its
    // name. A new class is made from that very table or not at all. No name
    // for a class that was not dragged from the list.
    std::string DraggedSchema;
    std::string DraggedTable;
    std::string ParentClassName;
    bool ReadOnly = false;
    // The class under edit (mode 1) or being moved (mode 2).
    std::shared_ptr<JOVClass> CurrentClass;
};

// Shows the class editor modally. The answer is the editor's CurrentClass
// after it closed: after OK the committed class; after Cancel the discarded
// new class (add), the class passed (edit, nothing changed) or a copy of the
// class as it was passed (a confirmed discard, or any move). Null when the
// editor closed during its own load.
class ClassEditorLauncher {
public:
    virtual ~ClassEditorLauncher() = default;
    virtual std::shared_ptr<JOVClass> ShowClassEditor(const ClassEditorRequest& request) = 0;
};

// CurrentClass as a Cancel leaves it when nothing was changed in the editor.
std::shared_ptr<JOVClass> CancelledClass(const ProgramContext& context, const ClassEditorRequest& request);

#pragma once

#include "ClassEditorLauncher.h"
#include "DropRules.h"
#include "JOVClasses.h"
#include "MOXProject.h"

#include <memory>

// Puts a changed copy of C in C's place, last in the project's classes, and
// marks the project modified; the name registry stays as it is.
void MoveClassDirectly(MOXProject& Project, JOVClasses& Classes, const std::shared_ptr<JOVClass>& C,
                       const ClassMove& move);

// Moves C below the table class T through the class editor in move mode.
// C stays in the project until the editor has closed. OK puts the editor's
// class in C's place and marks the project modified; Cancel puts back a copy
// of C as it was; an editor that closed during its load leaves C where it
// was. Either way the class and collection names are registered again.
void MoveClassThroughEditor(MOXProject& Project, JOVClasses& Classes, const std::shared_ptr<JOVClass>& C,
                            const JOVClass& T, ClassEditorLauncher& Editor);

#pragma once

#include "JOVClass.h"
#include "MOXMethod.h"
#include "ProgramContext.h"
#include "moxEvent.h"

#include <memory>

class QWidget;

// The method and event editors as the class editor opens them: each call
// loads the editor with FormMode (0 add, 1 edit), the member under edit and
// the class, shows it modally on the owner and answers the editor's member
// after it closed: the new member after an add (also when it was
// cancelled), else the member passed in. The editor has already changed the
// class; a renamed member stands last in its list as a copy.
std::shared_ptr<MOXMethod> ShowMethodEditor(QWidget* owner, const ProgramContext& context, int FormMode,
                                            std::shared_ptr<MOXMethod> Method,
                                            std::shared_ptr<JOVClass> CurrentClass);
std::shared_ptr<moxEvent> ShowEventEditor(QWidget* owner, const ProgramContext& context, int FormMode,
                                          std::shared_ptr<moxEvent> aEvent,
                                          std::shared_ptr<JOVClass> CurrentClass);

#pragma once

#include "EventEditorLauncher.h"
#include "JOVClass.h"
#include "MOXMethod.h"
#include "MethodEditorLauncher.h"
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

// The two editors behind the class editor's launchers, shown on the owner.
class QtMemberEditorLaunchers : public MethodEditorLauncher, public EventEditorLauncher {
public:
    QtMemberEditorLaunchers(const ProgramContext& context, QWidget* owner)
        : context_(&context), owner_(owner) {}

    std::shared_ptr<MOXMethod> ShowMethodEditor(long FormMode, const std::shared_ptr<MOXMethod>& Method,
                                                const std::shared_ptr<JOVClass>& CurrentClass) override;
    std::shared_ptr<moxEvent> ShowEventEditor(long FormMode, const std::shared_ptr<moxEvent>& aEvent,
                                              const std::shared_ptr<JOVClass>& CurrentClass) override;

private:
    const ProgramContext* context_;
    QWidget* owner_;
};

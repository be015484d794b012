#pragma once

#include "EventEditorLauncher.h"
#include "MethodEditorLauncher.h"
#include "PropertyEditorLauncher.h"

#include <functional>

// The member dialogs that have not come yet: each show changes nothing,
// answers as Cancel (the object passed in) and calls NotAvailable, which the
// main window points at its "Status" panel.
class UnavailableMemberEditors : public PropertyEditorLauncher,
                                 public MethodEditorLauncher,
                                 public EventEditorLauncher {
public:
    explicit UnavailableMemberEditors(std::function<void()> NotAvailable)
        : notAvailable_(std::move(NotAvailable)) {}

    void ShowPropertyEditor(long FormMode, const std::shared_ptr<MOXProperty>& Prop,
                            const std::shared_ptr<JOVClass>& CurrentClass) override;
    std::shared_ptr<MOXMethod> ShowMethodEditor(long FormMode, const std::shared_ptr<MOXMethod>& Method,
                                                const std::shared_ptr<JOVClass>& CurrentClass) override;
    std::shared_ptr<moxEvent> ShowEventEditor(long FormMode, const std::shared_ptr<moxEvent>& aEvent,
                                              const std::shared_ptr<JOVClass>& CurrentClass) override;

private:
    void Tell() const;

    std::function<void()> notAvailable_;
};

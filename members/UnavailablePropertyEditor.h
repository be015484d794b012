#pragma once

#include "PropertyEditorLauncher.h"

#include <functional>

// The additional-property dialog until it comes: each show changes nothing,
// answers as Cancel and calls NotAvailable, which the main window points at
// its "Status" panel.
class UnavailablePropertyEditor : public PropertyEditorLauncher {
public:
    explicit UnavailablePropertyEditor(std::function<void()> NotAvailable)
        : notAvailable_(std::move(NotAvailable)) {}

    void ShowPropertyEditor(long FormMode, const std::shared_ptr<MOXProperty>& Prop,
                            const std::shared_ptr<JOVClass>& CurrentClass) override;

private:
    std::function<void()> notAvailable_;
};

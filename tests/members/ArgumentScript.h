#pragma once

#include "frmAddEditArgument.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The argument dialog's form without a window: each show runs the next step
// of a script on the dialog's logic (typing, ticking, pressing a button);
// with no step left the form is closed as by Cancel. Every show records what
// the form showed when it came up.
class ArgumentScript {
public:
    using Step = std::function<void(frmAddEditArgument&)>;

    struct Shown {
        std::string Caption;
        std::string Name;
        std::string DataType;
        ControlState Optional;
        bool OptionalFrame = true;
        bool ArrayVisible = true;
    };

    frmAddEditArgument::ShowForm Form() {
        return [this](frmAddEditArgument& form) {
            shown.push_back({form.Caption, form.txtArgumentName, form.cmbDataType, form.chkOptional,
                             form.fraOptionalVisible, form.chkArray.Visible});
            if (steps.empty()) {
                return;
            }
            const Step step = steps.front();
            steps.pop_front();
            step(form);
        };
    }

    // Types the name and presses OK.
    void Ok(const std::string& name, const Step& before = {}) {
        steps.push_back([name, before](frmAddEditArgument& form) {
            form.txtArgumentName = name;
            if (before) {
                before(form);
            }
            form.cmdOK_Click();
        });
    }
    void Cancel() {
        steps.push_back([](frmAddEditArgument& form) { form.cmdCancel_Click(); });
    }

    std::deque<Step> steps;
    std::vector<Shown> shown;
};

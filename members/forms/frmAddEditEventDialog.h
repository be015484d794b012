#pragma once

#include "frmAddEditEvent.h"

#include "MemberForms.h"

class ArgueList;
class QLabel;
class QPushButton;

namespace quillet {
class Quillet;
}

// The form of the event editor over its logic, built like the method
// editor's without return type, scope or default setting.
class frmAddEditEventDialog : public MemberEditorForm<frmAddEditEvent> {
public:
    frmAddEditEventDialog(frmAddEditEvent& logic, QWidget* owner = nullptr);

    quillet::Quillet* txtEventName;
    QLabel* lblArguments;
    QLabel* Image1;
    ArgueList* lstArgue;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void Render();
};

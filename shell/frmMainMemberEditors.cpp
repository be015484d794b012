#include "FieldPropertiesDialog.h"
#include "QtBuiltInPickers.h"
#include "QtStoredProcedureDialogs.h"
#include "UnavailableMemberEditors.h"
#include "frmMain.h"

#include <QLabel>

// The dialogs that have not come yet answer as Cancel and say so in the
// "Status" panel.
void frmMain::BuildMemberEditors() {
    const auto notAvailable = [this] { StatusPanel->setText("Not available yet."); };
    FieldProperties = std::make_unique<QtFieldPropertiesLauncher>(*context_, this);
    PropertyEditor = std::make_unique<UnavailableMemberEditors>(notAvailable);
    MethodEditor = std::make_unique<UnavailableMemberEditors>(notAvailable);
    EventEditor = std::make_unique<UnavailableMemberEditors>(notAvailable);
    BuiltInMemberPickers = std::make_unique<QtBuiltInPickers>(*context_, this);
    StoredProcedures = std::make_unique<QtStoredProcedureDialogs>(*context_, *Connection, this);
}

MemberEditors frmMain::ClassEditorTools() const {
    return {.Pickers = BuiltInMemberPickers.get(),
            .FieldProperties = FieldProperties.get(),
            .PropertyEditor = PropertyEditor.get(),
            .MethodEditor = MethodEditor.get(),
            .EventEditor = EventEditor.get(),
            .StoredProcedures = StoredProcedures.get()};
}

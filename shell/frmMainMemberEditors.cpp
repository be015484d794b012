#include "FieldPropertiesDialog.h"
#include "MemberEditors.h"
#include "QtBuiltInPickers.h"
#include "QtStoredProcedureDialogs.h"
#include "frmMain.h"

void frmMain::BuildMemberEditors() {
    FieldProperties = std::make_unique<QtFieldPropertiesLauncher>(*context_, *Connection, this);
    PropertyEditor = std::make_unique<QtMemberEditorLaunchers>(*context_, this);
    MethodEditor = std::make_unique<QtMemberEditorLaunchers>(*context_, this);
    EventEditor = std::make_unique<QtMemberEditorLaunchers>(*context_, this);
    BuiltInMemberPickers = std::make_unique<QtBuiltInPickers>(*context_, this);
    StoredProcedures = std::make_unique<QtStoredProcedureDialogs>(*context_, *Connection, this);
}

ClassEditorDialogs frmMain::ClassEditorTools() const {
    return {.Pickers = BuiltInMemberPickers.get(),
            .FieldProperties = FieldProperties.get(),
            .PropertyEditor = PropertyEditor.get(),
            .MethodEditor = MethodEditor.get(),
            .EventEditor = EventEditor.get(),
            .StoredProcedures = StoredProcedures.get()};
}

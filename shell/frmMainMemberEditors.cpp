/*
 * Creates the window's member-editing helpers and hands them to class editors as one bundle. The
 * window owns each helper. ClassEditorTools only lends raw pointers, so BuildMemberEditors must
 * run first or every pointer in the bundle is null.
 */
#include "FieldPropertiesDialog.h"
#include "MemberEditors.h"
#include "QtBuiltInPickers.h"
#include "QtStoredProcedureDialogs.h"
#include "UnavailablePropertyEditor.h"
#include "frmMain.h"

#include <QLabel>

// The additional-property dialog has not come yet: it answers as Cancel and
// says so in the "Status" panel.
void frmMain::BuildMemberEditors() {
    FieldProperties = std::make_unique<QtFieldPropertiesLauncher>(*context_, *Connection, this);
    PropertyEditor =
        std::make_unique<UnavailablePropertyEditor>([this] { StatusPanel->setText("Not available yet."); });
    MethodEditor = std::make_unique<QtMemberEditorLaunchers>(*context_, this);
    // The method and event editors are two separate instances of the same launcher type.
    EventEditor = std::make_unique<QtMemberEditorLaunchers>(*context_, this);
    BuiltInMemberPickers = std::make_unique<QtBuiltInPickers>(*context_, this);
    StoredProcedures = std::make_unique<QtStoredProcedureDialogs>(*context_, *Connection, this);
}

ClassEditorDialogs frmMain::ClassEditorTools() const {
    // These pointers stay valid only while frmMain keeps its members; replacing a member leaves
    // older bundles dangling.
    return {.Pickers = BuiltInMemberPickers.get(),
            .FieldProperties = FieldProperties.get(),
            .PropertyEditor = PropertyEditor.get(),
            .MethodEditor = MethodEditor.get(),
            .EventEditor = EventEditor.get(),
            .StoredProcedures = StoredProcedures.get()};
}
